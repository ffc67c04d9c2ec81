// Logging base: every line a component writes through it is prefixed with its class name,
// "[PoolManager] message", and written as plain text (braces pass through unchanged).
#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"

namespace TarnwickCore::Frameworks {

class ALoggableType : public Engine::Behaviour {
public:
    // "[{0}] {1}" with the short runtime class name of the context.
    static std::string PrependType(const Engine::Object& context, std::string_view message) {
        return "[" + context.TypeName() + "] " + std::string(message);
    }

protected:
    ALoggableType() = default;

    void Log(std::string_view message) const { Engine::Log::Info(PrependType(*this, message)); }
    void LogWarning(std::string_view message) const { Engine::Log::Warning(PrependType(*this, message)); }
    void LogError(std::string_view message) const { Engine::Log::Error(PrependType(*this, message)); }
    // Same level as Log: the log has no separate assertion level.
    void LogAssertion(std::string_view message) const { Engine::Log::Info(PrependType(*this, message)); }

    template <typename... Args>
    void LogFormat(std::string_view format, Args&&... vars) const {
        Log(Engine::Format(format, std::forward<Args>(vars)...));
    }
    template <typename... Args>
    void LogWarningFormat(std::string_view format, Args&&... vars) const {
        LogWarning(Engine::Format(format, std::forward<Args>(vars)...));
    }
    template <typename... Args>
    void LogErrorFormat(std::string_view format, Args&&... vars) const {
        LogError(Engine::Format(format, std::forward<Args>(vars)...));
    }
    // Part of the interface with no caller; it writes nothing.
    template <typename... Args>
    void LogAssertionFormat(std::string_view, Args&&...) const {}
};

}  // namespace TarnwickCore::Frameworks
