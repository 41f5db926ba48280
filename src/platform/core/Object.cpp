// Instance numbers and lifetime tokens for engine objects.
#include "platform/core/Object.h"

namespace Platform {

namespace {
int32_t NextInstanceId() {
    static int32_t next = 0;
    return ++next;
}
}  // namespace

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(NextInstanceId()), _life(std::make_shared<const char>(0)) {}

Object::~Object() = default;

}  // namespace Platform
