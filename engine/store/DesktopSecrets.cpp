#include "engine/store/DesktopSecrets.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <functional>
#include <sys/stat.h>

namespace Engine::Store {

namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.quendle.Secret";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"store", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

// Whether a session bus can be reached at all; without one nothing of D-Bus is started (no
// bus is launched on the program's behalf).
bool SessionBusNamed() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// One asynchronous call's outcome, shared with its callback. When the service never answers,
// even to the cancellation, it is left to the callback (a few bytes) rather than freed under it.
struct Pending {
    bool done = false;
    GAsyncResult* result = nullptr;
};

void Finished(GObject*, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<Pending*>(data);
    pending->result = G_ASYNC_RESULT(g_object_ref(result));
    pending->done = true;
}

gboolean WakeUp(gpointer) { return G_SOURCE_REMOVE; }

std::string Why(const char* what, GError* error) {
    std::string why = std::string("the desktop's secret store ") + what;
    if (error) {
        why += ": ";
        why += error->message;
        g_error_free(error);
    }
    return why;
}

class SecretServiceKeeper final : public DesktopSecrets {
public:
    SecretServiceKeeper(std::string scope, int timeoutMs)
        : scope_(std::move(scope)), timeoutMs_(timeoutMs), context_(g_main_context_new()) {}
    ~SecretServiceKeeper() override { g_main_context_unref(context_); }

    Result<void> Store(std::string_view name, std::string_view secret) override {
        if (!SessionBusNamed()) return Fail("no session bus, so no desktop secret store");
        std::string key(name);
        std::string label = "Quendle: " + key;
        GHashTable* attributes = Attributes(key);
        SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "application/octet-stream");
        GAsyncResult* result = Run([&](GCancellable* cancel, GAsyncReadyCallback done, gpointer data) {
            secret_password_storev_binary(Schema(), attributes, SECRET_COLLECTION_DEFAULT, label.c_str(), value, cancel,
                                          done, data);
        });
        secret_value_unref(value);
        g_hash_table_unref(attributes);
        if (!result) return Fail("the desktop's secret store did not answer in time");
        GError* error = nullptr;
        gboolean stored = secret_password_store_finish(result, &error);
        g_object_unref(result);
        if (!stored) return Fail(Why("refused to keep it", error));
        return Ok();
    }

    Result<std::optional<Secret>> Lookup(std::string_view name) override {
        if (!SessionBusNamed()) return Fail("no session bus, so no desktop secret store");
        std::string key(name);
        GHashTable* attributes = Attributes(key);
        GAsyncResult* result = Run([&](GCancellable* cancel, GAsyncReadyCallback done, gpointer data) {
            secret_password_lookupv(Schema(), attributes, cancel, done, data);
        });
        g_hash_table_unref(attributes);
        if (!result) return Fail("the desktop's secret store did not answer in time");
        GError* error = nullptr;
        SecretValue* value = secret_password_lookup_binary_finish(result, &error);
        g_object_unref(result);
        if (error) return Fail(Why("could not be read", error));
        std::optional<Secret> found;
        if (value) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value, &length);
            found.emplace(std::string_view(bytes, length));
            secret_value_unref(value);
        }
        return found;
    }

    Result<void> Clear(std::string_view name) override {
        if (!SessionBusNamed()) return Fail("no session bus, so no desktop secret store");
        std::string key(name);
        GHashTable* attributes = Attributes(key);
        GAsyncResult* result = Run([&](GCancellable* cancel, GAsyncReadyCallback done, gpointer data) {
            secret_password_clearv(Schema(), attributes, cancel, done, data);
        });
        g_hash_table_unref(attributes);
        if (!result) return Fail("the desktop's secret store did not answer in time");
        GError* error = nullptr;
        secret_password_clear_finish(result, &error);  // false without an error: there was none
        g_object_unref(result);
        if (error) return Fail(Why("could not remove it", error));
        return Ok();
    }

private:
    // The strings stay owned by this keeper and the caller for the length of the call.
    GHashTable* Attributes(const std::string& name) {
        GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
        g_hash_table_insert(attributes, const_cast<char*>("store"), const_cast<char*>(scope_.c_str()));
        g_hash_table_insert(attributes, const_cast<char*>("name"), const_cast<char*>(name.c_str()));
        return attributes;
    }

    // Starts a call on this keeper's own main context and runs that context until the call
    // ends or the time is up, then cancels it (a keyring may wait for ever on an unlock
    // prompt nobody sees). The result, or none when it did not end.
    GAsyncResult* Run(const std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>& start) {
        auto* pending = new Pending;
        GCancellable* cancel = g_cancellable_new();
        g_main_context_push_thread_default(context_);
        start(cancel, Finished, pending);
        gint64 deadline = g_get_monotonic_time() + static_cast<gint64>(timeoutMs_) * 1000;
        bool cancelled = false;
        while (!pending->done) {
            gint64 now = g_get_monotonic_time();
            if (now >= deadline) {
                if (cancelled) break;
                g_cancellable_cancel(cancel);
                cancelled = true;
                deadline = now + 1'000'000;  // a second for the cancellation to come back
                continue;
            }
            GSource* timer = g_timeout_source_new(static_cast<guint>((deadline - now + 999) / 1000));
            g_source_set_callback(timer, WakeUp, nullptr, nullptr);
            g_source_attach(timer, context_);
            g_main_context_iteration(context_, TRUE);
            g_source_destroy(timer);
            g_source_unref(timer);
        }
        g_main_context_pop_thread_default(context_);
        g_object_unref(cancel);
        if (!pending->done) return nullptr;  // `pending` stays with the callback
        GAsyncResult* result = pending->result;
        delete pending;
        return result;
    }

    std::string scope_;
    int timeoutMs_;
    GMainContext* context_;
};

}  // namespace

std::unique_ptr<DesktopSecrets> DesktopSecrets::SecretService(std::string scope, int timeoutMs) {
    return std::make_unique<SecretServiceKeeper>(std::move(scope), timeoutMs);
}

}  // namespace Engine::Store
