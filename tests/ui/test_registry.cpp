/*
 * Keeps one name-to-factory map, built on first use so static registrations can fill it.
 */
#include "test_registry.h"

std::map<std::string, TTestFactory>& TestRegistry() {
  static std::map<std::string, TTestFactory> registry;
  return registry;
}

TTestRegistration::TTestRegistration(const char* name, TTestFactory factory) {
  TestRegistry().emplace(name, std::move(factory));
}
