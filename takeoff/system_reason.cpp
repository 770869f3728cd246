/*
 * Turns an error code into a Chinese reason by reducing it to a portable condition and looking
 * that up in one table. The errno overload wraps its number as a generic code and takes the same
 * path.
 */
#include "takeoff/system_reason.h"

#include <utility>

namespace takeoff {

std::string SystemErrorReason(std::error_code error) {
  using std::errc;
  static const std::pair<errc, const char*> kReasons[] = {
      {errc::no_space_on_device, "磁盘空间不足"},
      {errc::permission_denied, "没有访问权限"},
      {errc::operation_not_permitted, "没有访问权限"},
      {errc::read_only_file_system, "文件所在的磁盘是只读的"},
      {errc::no_such_file_or_directory, "文件或文件夹不存在"},
      {errc::not_a_directory, "路径中有一部分不是文件夹"},
      {errc::is_a_directory, "这个名称是一个文件夹"},
      {errc::too_many_symbolic_link_levels, "符号链接的层数太多（可能链接到自身）"},
      {errc::filename_too_long, "文件名太长"},
      {errc::file_too_large, "文件超过了磁盘允许的大小"},
      {errc::device_or_resource_busy, "文件正被其他程序使用"},
      {errc::text_file_busy, "文件正被其他程序使用"},
      {errc::io_error, "磁盘读写出错"},
      {errc::too_many_files_open, "打开的文件太多"},
      {errc::too_many_files_open_in_system, "打开的文件太多"},
      {errc::not_enough_memory, "内存不足"},
      {errc::no_such_device_or_address, "设备不存在"},
      {errc::no_such_device, "设备不存在"},
      {errc::broken_pipe, "接收输出的程序已经结束"},
      {errc::invalid_argument, "参数无效"},
      {errc::file_exists, "文件已经存在"},
      {errc::cross_device_link, "不能跨磁盘改名"},
      {errc::directory_not_empty, "文件夹不是空的"},
      {errc::resource_unavailable_try_again, "资源暂时不可用"},
      {errc::interrupted, "操作被中断"},
  };
  // Zero means no error was recorded, so it is answered before the table and never appears as
  // number 0.
  if (!error) return "未知原因";
  // The table holds portable errc values, while a code may carry the platform's own number; the
  // default condition translates it where the category knows an equivalent.
  const std::error_condition condition = error.default_error_condition();
  for (const auto& [code, reason] : kReasons)
    if (condition == code) return reason;
  // The number is the code's own value, not the condition's.
  return "系统错误 " + std::to_string(error.value());
}

std::string SystemErrorReason(int errnoValue) {
  return SystemErrorReason(std::error_code(errnoValue, std::generic_category()));
}

}  // namespace takeoff
