#pragma once
// An attachment to a database file through the client library's own
// interfaces alone, none of ours in between: what the layer's benchmarks
// are measured against.

#include <firebird/Interface.h>

#include <string>

namespace bench {

struct BareAttachment {
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::IUtil* util = master->getUtilInterface();
    Firebird::ThrowStatusWrapper status{master->getStatus()};
    Firebird::IAttachment* att = nullptr;

    explicit BareAttachment(const std::string& path) {
        Firebird::IXpbBuilder* dpb = util->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&status, isc_dpb_sql_dialect, 1);
        Firebird::IProvider* prov = master->getDispatcher();
        att = prov->attachDatabase(&status, path.c_str(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
        prov->release();
        dpb->dispose();
    }
    ~BareAttachment() {
        att->detach(&status);
        status.dispose();
    }
    BareAttachment(const BareAttachment&) = delete;
    BareAttachment& operator=(const BareAttachment&) = delete;
};

}  // namespace bench
