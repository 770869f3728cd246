// Lets each test file add its Qt Test classes to the one test binary.
#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

using TTestFactory = std::function<std::unique_ptr<QObject>()>;

std::map<std::string, TTestFactory>& TestRegistry();

struct TTestRegistration {
  TTestRegistration(const char* name, TTestFactory factory);
};

#define QELVARO_REGISTER_TEST(TestClass)                  \
  static const TTestRegistration registration##TestClass( \
      #TestClass, [] { return std::make_unique<TestClass>(); })
