// Why a file operation failed, in Chinese, for the window and qelvaro-calc alike: the system's own
// texts ("No space left on device", "Is a directory") are English under most set-ups and
// would be the one English sentence in a Chinese message.
#pragma once

#include <string>
#include <system_error>

namespace takeoff {

// "磁盘空间不足", "这个名称是一个文件夹", "符号链接的层数太多", ...; a failure without a text of
// its own as "系统错误 <number>".
std::string SystemErrorReason(std::error_code error);
// The same for an errno value.
std::string SystemErrorReason(int errnoValue);

}  // namespace takeoff
