/*
 * Points libjpeg's fatal-error hook at a longjmp to the jump buffer beside it, and its message
 * hook at a function that prints nothing.
 */
#include "common/jpeg_errors.h"

namespace {

[[noreturn]] void LeaveOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void IgnoreMessage(j_common_ptr)
{
}

} // namespace

jpeg_error_mgr* QuietJpegErrors(JpegErrorManager& errors)
{
    jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
    errors.base.error_exit = LeaveOnError;
    errors.base.output_message = IgnoreMessage;
    return manager;
}
