// What the data module does on its datasets' events, for every window at once.

#include <QString>

#include "core/mv_dm.h"
#include "core/delete_rules.h"
#include "core/row_rules.h"
#include "platform/log/error_log.h"
#include "platform/ui/services.h"
#include "schema/fixed_ids.h"

void TdmMain::bindEvents() {
    // Every write runs in its post step, set after the dataset's own
    // preparations so that a sale's entry begins before it.
    auto inPostStep = [this](db::Dataset::Handler before) {
        return [this, before = std::move(before)](db::Dataset& d) {
            settlePostStep();
            before(d);
            beginPostStep();
        };
    };
    // A delete the loss meets is named by the question that follows
    // (noteWorkAtLoss keeps the note): noted while its rule reads, and from
    // its first write to its commit or its failed statement, each part ended
    // however it ends.
    auto deleteBegun = [this](db::Dataset::Handler handler) {
        return [this, handler = std::move(handler)](db::Dataset& d) {
            beginDelete(d);
            try {
                handler(d);
            } catch (...) {
                endDelete();
                throw;
            }
        };
    };
    auto deleteEnded = [this](db::Dataset::Handler handler) {
        return [this, handler = std::move(handler)](db::Dataset& d) {
            try {
                handler(d);
            } catch (...) {
                endDelete();
                throw;
            }
            endDelete();
        };
    };
    for (const auto& entry : m_datasets) {
        db::Dataset& dataset = *entry.second;
        // What the sale writes joins its entry; another window waits for it.
        auto beforeWrite = inPostStep([this](db::Dataset& d) {
            if (isSaleDataset(d)) {
                beginSaleEntry();
            } else {
                refuseWhileSaleEntryOpen(d);
            }
        });
        // A row its rule refuses is refused before the post step begins.
        dataset.setBeforePost([this, beforeWrite](db::Dataset& d) {
            core::refuseIncompleteRow(*this, d);
            core::refuseSharedPayCode(*this, d);
            beforeWrite(d);
        });
        dataset.setBeforeDelete(deleteBegun(withOwnParts(dataset, beforeWrite)));
        dataset.setAfterPost([this](db::Dataset& d) { commitPost(d); });
        dataset.setAfterDelete(deleteEnded([this](db::Dataset& d) {
            keepOwnParts();
            commitPost(d);
        }));
        dataset.setOnPostError([this](db::Dataset&, const db::Error&) { dropPostStep(); });
        dataset.setOnDeleteError([this](db::Dataset&, const db::Error&) {
            dropOwnParts();
            dropPostStep();
            endDelete();
        });
        // A row other stored rows name is not deleted from under them,
        // whichever window deletes it; the navigator asks it before its question.
        if (const core::DeleteRule* rule = deleteRuleFor(dataset))
            dataset.setDeleteRule(deleteEnded(deleteBegun([this, rule](db::Dataset& d) {
                core::refuseDeletingNamedRow(ruleReads(), *rule, d.fieldByName(rule->key).oldValue());
            })));
    }
    qryTrace.setBeforeOpen([this](db::Dataset& d) { qryTraceBeforeOpen(d); });
    // The carriage type first: a point that changes it belongs to the sale
    // being edited, and waits for the sale's OK.
    qryTrace.setAfterPost([this](db::Dataset& d) {
        qryTraceAfterPost(d);
        commitPost(d);
    });
    qrySell.setBeforeInsert([this](db::Dataset& d) { qrySellBeforeInsert(d); });
    // Deleting a stored sale ends its editing: what the edit wrote is undone
    // and the delete is committed at once.
    qrySell.setBeforeDelete(deleteBegun(
        withOwnParts(qrySell, inPostStep([this](db::Dataset&) { dropSaleEntry(); }))));
    qrySell.setOnPostError([this](db::Dataset& d, const db::Error& e) {
        dropPostStep();
        qrySellPostError(d, e);
    });
    qryBSOOrder.setBeforePost(inPostStep([this](db::Dataset& d) {
        refuseWhileSaleEntryOpen(d);
        qryBSOOrderBeforePost(d);
    }));
    qryTaxes.setBeforePost(inPostStep([this](db::Dataset& d) {
        qryTaxesBeforePost(d);
        beginSaleEntry();
    }));
}

// The parts go first, in a step of their own inside the delete's: a delete
// statement that fails undoes them, and the delete's commit keeps them.
db::Dataset::Handler TdmMain::withOwnParts(db::Dataset& dataset, db::Dataset::Handler before) {
    const core::DeleteRule* rule = deleteRuleFor(dataset);
    if (!rule || rule->parts.empty()) return before;
    return [this, rule, before = std::move(before)](db::Dataset& d) {
        // As stored: BeforeDelete runs before an edit of the row is dropped.
        const db::Value key = d.fieldByName(rule->key).oldValue();
        before(d);
        try {
            m_ownParts = std::make_unique<db::Savepoint>(*IBTransactionSell);
            core::deleteOwnParts(*IBTransactionSell, *rule, key);
        } catch (...) {
            dropOwnParts();
            dropPostStep();
            throw;
        }
    };
}

void TdmMain::keepOwnParts() {
    const std::unique_ptr<db::Savepoint> parts = std::move(m_ownParts);
    if (parts && parts->open()) parts->release();
}

// Should even the rollback fail, the step's end takes the transaction back whole.
void TdmMain::dropOwnParts() { m_ownParts.reset(); }

void TdmMain::qryTraceBeforeOpen(db::Dataset&) {
    if (!qryCity.active()) qryCity.open();
}

void TdmMain::qrySellBeforeInsert(db::Dataset&) { qrySell.last(); }

// A sale's carriage type follows its route: a point in a city of type "МВЛ"
// makes it international (1), one of type "ВВЛ" domestic (2) unless it is
// international already; a void is always domestic. International and
// interline sales, and К-95 and Ангара blanks, are left as they are. The
// blank type is the sale's own (the blank-type list's current row, which
// follows no sale, would decide at random). Nothing is posted here.
void TdmMain::qryTraceAfterPost(db::Dataset& trace) {
    using namespace mvschema;
    if (!qrySell.active() || qrySell.isEmpty()) return;
    db::Field& carry = qrySell.fieldByName("IDCARRYTYPE");
    const std::int64_t current = carry.asInteger();
    if (current == ctMVL || current == ctINT) return;
    const std::int64_t blank = qrySell.fieldByName("IDBSO").asInteger();
    if (blank == btK95 || blank == btAP) return;
    auto setCarry = [&](int value) {
        if (!qrySell.editing()) qrySell.edit();
        carry.setAsInteger(value);
    };
    const QString cityType = QString::fromStdString(trace.fieldByName("lkpCityType").asString()).trimmed();
    if (cityType == QStringLiteral("МВЛ")) {
        setCarry(ctMVL);
    } else if (cityType == QStringLiteral("ВВЛ")) {
        setCarry(ctVVL);
    }
    if (qrySell.fieldByName("IDOPERATIONTYPE").asInteger() == otVoid) setCarry(ctVVL);
}

void TdmMain::qrySellPostError(db::Dataset&, const db::Error& error) {
    // This line carries its own ending and no message of the error.
    mvlog::errorLog().writeRaw("- сбой операции записи данных \n\r");
    // The lost link is told by the question that follows the action, as
    // every other action's box over it is: the user meets that one box.
    if (saysLinkLost(error.what())) return;
    ui::showMessage("Невозможно сохранить данные.", "", ui::Buttons::Ok, ui::Icon::Error);
}

void TdmMain::qryBSOOrderBeforePost(db::Dataset&) {}

void TdmMain::qryTaxesBeforePost(db::Dataset& taxes) {
    const QString code = QString::fromStdString(taxes.fieldByName("TAXCODE").asString()).toUpper();
    // Latin XT and Cyrillic ХТ look the same to the cashier.
    if (code == QStringLiteral("XT") || code == QStringLiteral("ХТ"))
        ui::showMessage("таксы ХТ не существует.", "", ui::Buttons::Ok, ui::Icon::Error);
}

void TdmMain::ChangeMonth(const std::string& text, std::string& result) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OKT", "NOV", "DEC"};
    if (text.size() < 5) return;
    const std::string month = text.substr(2, 3);
    for (int i = 0; i < 12; ++i) {
        if (month != kMonths[i]) continue;
        const int number = i + 1;
        result = text.substr(0, 2) + "." + static_cast<char>('0' + number / 10) +
                 static_cast<char>('0' + number % 10);
        return;
    }
}
