// The main window's part when the link to the database is lost: the one
// question to the user, the new connection, and every window back where it
// stood, or the program's end.

#include <QApplication>
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/db/dataset_place.h"
#include "platform/log/error_log.h"

namespace {

constexpr const char* kEndOrRetry = "\n«Нет» завершит работу программы.";

std::string serverWords(const std::string& words) { return "\n\nОтвет сервера: " + words; }

// A detail dataset follows its master's row: masters are reopened first.
int masterDepth(const db::Dataset& dataset) {
    int depth = 0;
    for (const db::Dataset* d = &dataset; d->dataSource() && d->dataSource()->dataset();
         d = d->dataSource()->dataset())
        ++depth;
    return depth;
}

// The data module's datasets that are open, masters before their details.
std::vector<db::DatasetPlace> openDatasets(const TdmMain& dm) {
    std::vector<db::DatasetPlace> places;
    for (const auto& entry : dm.datasets())
        if (entry.second->active()) places.emplace_back(*entry.second);
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) {
        return masterDepth(a.dataset()) < masterDepth(b.dataset());
    });
    return places;
}

// What the loss did to the work: the server undid all that was not
// committed, but a sale whose save met the loss at its commit may be stored,
// and one whose list met it after the commit is. Nothing is said of work
// when none was pending.
std::string lostWork(const TdmMain& dm) {
    std::string sale;
    if (!dm.SaleInDoubt.empty())
        sale = " " + dm.SaleInDoubt +
               " сохранялась в этот момент: записана ли она в базу, программа проверит после "
               "подключения и сообщит.";
    else if (!dm.SaleStoredAtLoss.empty())
        sale = " " + dm.SaleStoredAtLoss + " записана в базу: вводить ее снова не нужно.";
    if (!dm.workCutOff()) return sale;
    if (sale.empty())
        return " Несохраненная работа в базу не записана: сервер ее отменил. После подключения "
               "введите ее снова.";
    return sale + " Другая несохраненная работа в базу не записана: сервер ее отменил.";
}

void logLoss(const TdmMain& dm) {
    mvlog::errorLog().writeFailure("потеряна связь с базой данных ",
                                   dm.IBDatabase.connection().lostReason());
}

// The question over a lost link: `loss` names it, then what it did to the
// work, the offer, and the server's words last.
std::string lostQuestion(const TdmMain& dm, const std::string& loss) {
    return loss + lostWork(dm) + "\n\nПодключиться к базе данных снова?" +
           std::string(kEndOrRetry) + serverWords(dm.IBDatabase.connection().lostReason());
}

}  // namespace

void TfrmMain::watchDatabaseLink() {
    if (!dmMain) return;
    dmMain->setLinkLostHandler([this] { askToReconnect(); });
    // The action that met the loss says so in its own box; the question
    // that follows says it in full, so the user meets one box. So too for
    // the windows' returns when the link is lost again under them: the
    // question asks again.
    ui::setToldElsewhere(
        [](const std::string& text) { return dmMain && dmMain->saysLinkLost(text); });
}

void TfrmMain::stopWatchingDatabaseLink() {
    ui::setToldElsewhere({});
    if (dmMain) dmMain->setLinkLostHandler({});
}

void TfrmMain::askToReconnect() {
    // One question at a time: a loss found while it is open is its own to
    // answer, and an ending program asks nothing.
    if (m_askingToReconnect || core::terminationRequested()) return;
    TdmMain& dm = *dmMain;
    if (!dm.linkLost()) return;
    logLoss(dm);
    m_askingToReconnect = true;
    struct Asked {
        bool& flag;
        ~Asked() { flag = false; }
    } asked{m_askingToReconnect};
    // Where everything stood, read before the new connection closes it all.
    keepPlacesOfChildren();
    const std::vector<db::DatasetPlace> places = openDatasets(dm);

    std::string text = lostQuestion(dm, "Связь с базой данных потеряна.");
    while (ui::showMessage(text, "", ui::Buttons::YesNo, ui::Icon::Warning) == ui::Answer::Yes) {
        try {
            dm.reconnect();
        } catch (const std::exception& e) {
            mvlog::errorLog().writeFailure("сбой подключения к базе данных ", e.what());
            text = "Не удалось подключиться к базе данных: сервер базы данных еще недоступен.\n\n"
                   "Повторить попытку?" +
                   std::string(kEndOrRetry) + serverWords(e.what());
            continue;
        }
        if (returnEverything(places)) {
            ui::showStatus("Связь с базой данных восстановлена");
            return;
        }
        logLoss(dm);
        text = lostQuestion(dm, "Связь с базой данных снова потеряна.");
    }
    endWithoutConnection();
}

// Connected again: the datasets first, masters before details, then the
// windows. The link lost again under them stops the returns: false.
bool TfrmMain::returnEverything(const std::vector<db::DatasetPlace>& places) {
    for (const db::DatasetPlace& place : places) {
        if (dmMain->linkLost()) return false;
        ui::runHandler([&place] { place.returnTo(); });
    }
    if (dmMain->linkLost()) return false;
    returnChildrenToPlaces();
    return !dmMain->linkLost();
}

// Without its database the program can do nothing: what the lost link held
// is let go, so no window asks to keep work that is gone, and the exit
// routine runs as at "Выход".
void TfrmMain::endWithoutConnection() {
    dmMain->IBDatabase.connection().abandon();
    ui::showMessage("Без связи с базой данных программа работать не может и будет закрыта.\n"
                    "Запустите ее снова, когда база данных станет доступна.",
                    "", ui::Buttons::Ok, ui::Icon::Error);
    core::requestTermination(1);
    QApplication::closeAllWindows();
}
