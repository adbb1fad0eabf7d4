/*
 * Runs a Firebird backup through the engine's service manager and blocks until it ends.
 * backupDatabase() attaches to that manager, sends a start block naming the database and the
 * target file, then polls the service's output until an answer promises nothing more. One Status
 * serves the calls of a backup and is declared before the attachment, because the attachment's
 * destructor still detaches through it. Client library errors raised while attaching or backing up
 * leave as Error, the category telling which of the two stages failed.
 */
#include "platform/db/backup.h"

#include <firebird/Interface.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/db/embedded_engine.h"

namespace db {
namespace {

using Firebird::FbException;
using Firebird::ThrowStatusWrapper;

// The static's initializer puts prepareClientLibrary() before the first call into the client
// library. It runs once; if it throws, the next call tries again.
Firebird::IMaster* master() {
    static Firebird::IMaster* m = [] {
        prepareClientLibrary();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

class Status : public ThrowStatusWrapper {
public:
    Status() : ThrowStatusWrapper(master()->getStatus()) { clearInterruptedCall(); }
    ~Status() { dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
};

Error toError(const FbException& e, Error::Category category) {
    Firebird::IStatus* st = e.getStatus();
    char text[2048];
    master()->getUtilInterface()->formatStatus(text, sizeof text, st);
    const intptr_t* v = st->getErrors();
    // The vector starts with a tag and its value, so v[1] is an engine code only when v[0] is
    // isc_arg_gds; otherwise 0 is reported.
    const long gds = (v && v[0] == isc_arg_gds) ? static_cast<long>(v[1]) : 0;
    const int sqlCode = v ? static_cast<int>(isc_sqlcode(v)) : 0;
    return Error(category, text, sqlCode, gds);
}

// A parameter block built by the client library's builder.
class ParameterBlock {
public:
    ParameterBlock(Status& status, unsigned kind)
        : m_status(status),
          m_builder(master()->getUtilInterface()->getXpbBuilder(&status, kind, nullptr, 0)) {}
    ~ParameterBlock() { m_builder->dispose(); }
    ParameterBlock(const ParameterBlock&) = delete;
    ParameterBlock& operator=(const ParameterBlock&) = delete;

    void tag(unsigned char tag) { m_builder->insertTag(&m_status, tag); }
    void text(unsigned char tag, const std::string& value) {
        m_builder->insertString(&m_status, tag, value.c_str());
    }
    unsigned length() { return m_builder->getBufferLength(&m_status); }
    // The buffer belongs to the builder, so the block must live until the call that takes these
    // bytes has returned.
    const unsigned char* bytes() { return m_builder->getBuffer(&m_status); }

private:
    Status& m_status;
    Firebird::IXpbBuilder* m_builder;
};

// The service manager's attachment; detached (or at least released) on
// every way out.
class ServiceAttachment {
public:
    ServiceAttachment(Status& status, const ConnectionParams& params) : m_status(status) {
        ParameterBlock spb(status, Firebird::IXpbBuilder::SPB_ATTACH);
        spb.text(isc_spb_user_name, params.user);
        // An empty password or role is left out of the block rather than sent as an empty string.
        if (!params.password.empty()) spb.text(isc_spb_password, params.password);
        if (!params.role.empty()) spb.text(isc_spb_sql_role_name, params.role);
        if (isServerName(params.database)) spb.text(isc_spb_config, kServerOnly);
        // The dispatcher comes as a counted reference, given back whether the attach throws or
        // succeeds; the attached service stays usable without it.
        Firebird::IProvider* provider = master()->getDispatcher();
        try {
            m_service = provider->attachServiceManager(
                &status, serviceManagerName(params.database).c_str(), spb.length(), spb.bytes());
        } catch (...) {
            provider->release();
            throw;
        }
        provider->release();
    }
    // Runs only after a constructor that finished, so m_service is set. The catch matters: an
    // exception leaving a destructor would end the program.
    ~ServiceAttachment() {
        try {
            m_service->detach(&m_status);
        } catch (const FbException&) {
            m_service->release();  // a broken link cannot be detached politely
        }
    }
    ServiceAttachment(const ServiceAttachment&) = delete;
    ServiceAttachment& operator=(const ServiceAttachment&) = delete;

    Firebird::IService* operator->() const { return m_service; }

private:
    Status& m_status;
    Firebird::IService* m_service = nullptr;
};

// Reads the service's output until it ends. The backup runs without
// verbose output, so each answer is empty until the service has finished;
// a failure of the service comes back as the error of this call.
void waitForEnd(Status& status, ServiceAttachment& service) {
    const unsigned char items[] = {isc_info_svc_line};
    std::vector<unsigned char> answer(16 * 1024);
    for (;;) {
        service->query(&status, 0, nullptr, sizeof items, items,
                       static_cast<unsigned>(answer.size()), answer.data());
        const unsigned char* p = answer.data();
        const unsigned char* end = p + answer.size();
        bool more = false;
        while (p < end && *p != isc_info_end) {
            const unsigned char item = *p++;
            // None of these three marks the end of the service, so each asks for another query.
            if (item == isc_info_truncated || item == isc_info_data_not_ready ||
                item == isc_info_svc_timeout) {
                more = true;
                continue;
            }
            if (item != isc_info_svc_line || end - p < 2) break;
            // The bytes 0x2C 0x01 give 44 + 256 = 300.
            const unsigned length = p[0] | (p[1] << 8);  // little-endian
            p += 2 + length;
            // An empty line leaves the flag as it was, so an answer holding nothing but empty
            // lines ends the wait.
            more = more || length > 0;
        }
        if (!more) return;
    }
}

}  // namespace

// The host part is kept up to the first colon, port included: "srv/3051:/data/a.fdb" gives
// "srv/3051:service_mgr".
std::string serviceManagerName(const std::string& database) {
    if (!isServerName(database)) return "service_mgr";
    return database.substr(0, database.find(':')) + ":service_mgr";
}

std::string pathOnEngine(const std::string& database) {
    if (!isServerName(database)) return database;
    // Cutting at the first colon keeps a drive letter on the server: "srv:D:\base\a.fdb" gives
    // "D:\base\a.fdb".
    return database.substr(database.find(':') + 1);
}

void backupDatabase(const ConnectionParams& params, const std::string& targetFile) {
    if (!isServerName(params.database)) prepareEmbeddedAccess(params.database);
    Status status;
    // Held by pointer so that it can be made in the first try and used in the second, each with
    // its own error category.
    std::unique_ptr<ServiceAttachment> service;
    try {
        EngineThreadsShielded shielded;
        service = std::make_unique<ServiceAttachment>(status, params);
    } catch (const FbException& e) {
        throw toError(e, Error::Category::Connection);
    }
    try {
        ParameterBlock spb(status, Firebird::IXpbBuilder::SPB_START);
        spb.tag(isc_action_svc_backup);
        spb.text(isc_spb_dbname, pathOnEngine(params.database));
        spb.text(isc_spb_bkp_file, targetFile);
        (*service)->start(&status, spb.length(), spb.bytes());
        // start() only launches the backup; waiting inside the same try gives a failure met on the
        // way Category::Other too.
        waitForEnd(status, *service);
    } catch (const FbException& e) {
        throw toError(e, Error::Category::Other);
    }
}

}  // namespace db
