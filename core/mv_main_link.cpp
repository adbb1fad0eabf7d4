// The main window's part when the link to the database is lost: the one
// question to the user, the new connection, and every window back where it
// stood, or the program's end.

#include <QApplication>
#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/app_control.h"
#include "core/mv_dm.h"
#include "core/mv_main.h"
#include "platform/db/dataset_place.h"
#include "platform/log/error_log.h"
#include "platform/text/text_rules.h"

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

// «А», «А» и «Б», «А», «Б» и «В».
std::string quotedList(std::vector<std::string> names) {
    for (std::string& name : names) name = "«" + name + "»";
    return text::listed(names);
}

// Rows typed and never sent: the server holds nothing of them, and the new
// connection opens every list afresh. `windows` are where they were typed,
// as far as known.
std::string typedWork(const std::vector<std::string>& windows) {
    if (windows.empty())
        return " Набранное и не сохраненное в базу не отправлялось: после подключения окна покажут "
               "то, что хранит база, и набранное нужно ввести снова.";
    const bool one = windows.size() == 1;
    return std::string(" Набранное в ") + (one ? "окне " : "окнах ") + quotedList(windows) +
           " не сохранено и в базу не отправлялось: после подключения " +
           (one ? "окно покажет" : "окна покажут") +
           " то, что хранит база, и набранное нужно ввести снова.";
}

// A sale's delete the loss met (`blank`: the sale's blank number): undone by
// the server, or, when its commit met the loss, perhaps carried out; the
// sale list, read afresh once connected, shows which.
std::string saleDeleteLost(const std::string& blank, bool commitMet) {
    const std::string sale = blank.empty() ? "Продажа" : "Продажа по БСО " + blank;
    if (commitMet)
        return " " + sale + " удалялась в этот момент: удалена ли она, покажет список продаж после "
                            "подключения.";
    return " " + sale + " не удалена: удаление в базу не записано, после подключения она будет в "
                        "списке продаж.";
}

// What the loss did to the work: the server undid all that was written and
// not committed, but a sale whose save met the loss at its commit may be
// stored, and one whose list met it after the commit is; so may any other
// work whose commit met it, which nothing tells apart; what was typed and
// never sent goes with the lists (`typedIn`: the windows it was typed in,
// none when nothing was). A sale's delete the loss met is named, and is the
// work the server undid. Nothing is said of work when none was pending.
std::string lostWork(const TdmMain& dm, const std::optional<std::vector<std::string>>& typedIn) {
    std::string work;
    if (!dm.SaleInDoubt.empty())
        work = " " + dm.SaleInDoubt +
               " сохранялась в этот момент: записана ли она в базу, программа проверит после "
               "подключения и сообщит.";
    else if (!dm.SaleStoredAtLoss.empty())
        work = " " + dm.SaleStoredAtLoss + " записана в базу: вводить ее снова не нужно.";
    if (dm.saleDeleteAtLoss())
        work += saleDeleteLost(*dm.saleDeleteAtLoss(), dm.workInDoubt());
    else if (dm.workInDoubt())
        work += " Работа, которая записывалась в базу в этот момент, могла быть записана до потери "
                "связи: после подключения проверьте ее.";
    else if (dm.workCutOff())
        work += work.empty() ? " Несохраненная работа в базу не записана: сервер ее отменил. После "
                               "подключения введите ее снова."
                             : " Другая несохраненная работа в базу не записана: сервер ее отменил.";
    if (typedIn) work += typedWork(*typedIn);
    return work;
}

void logLoss(const TdmMain& dm) {
    mvlog::errorLog().writeFailure("потеряна связь с базой данных ",
                                   dm.IBDatabase.connection().lostReason());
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

// Asked as a task of its own once the action that found the loss is over
// (TdmMain's handler runs it through ui::Application::afterEvent): a loss
// found while the question is open, under the windows' return among others,
// waits until it is answered, and by then finds the link back or the program
// ending. So one question is open at a time.
void TfrmMain::askToReconnect() {
    if (core::terminationRequested()) return;
    TdmMain& dm = *dmMain;
    if (!dm.linkLost()) return;
    // Where everything stood, read before the new connection closes it all,
    // and kept for every return: the link lost again under one starts it over.
    keepPlacesOfChildren();
    const std::vector<db::DatasetPlace> places = openDatasets(dm);
    std::string loss = "Связь с базой данных потеряна.";
    for (;;) {
        logLoss(dm);
        ui::showStatus("Связь с базой данных потеряна");
        if (!connectAgain(lostQuestion(loss))) {
            endWithoutConnection();
            return;
        }
        if (returnEverything(places)) {
            ui::showStatus("Связь с базой данных восстановлена");
            return;
        }
        loss = "Связь с базой данных снова потеряна.";
    }
}

// The question over a lost link: `loss` names it, then what it did to the
// work, the offer, and the server's words last.
std::string TfrmMain::lostQuestion(const std::string& loss) const {
    const TdmMain& dm = *dmMain;
    return loss + lostWork(dm, windowsOfRowsTyped()) + "\n\nПодключиться к базе данных снова?" +
           std::string(kEndOrRetry) + serverWords(dm.IBDatabase.connection().lostReason());
}

// The windows where rows never sent were typed, each named once: the one
// typing the row, else those showing its dataset. An empty list when a row
// was typed where no window shows it; none when no row was typed.
std::optional<std::vector<std::string>> TfrmMain::windowsOfRowsTyped() const {
    const std::vector<TdmMain::RowTyped> rows = dmMain->rowsTypedCutOff();
    if (rows.empty()) return std::nullopt;
    std::vector<std::string> windows;
    const auto name = [&windows](const std::string& window) {
        if (std::find(windows.begin(), windows.end(), window) == windows.end())
            windows.push_back(window);
    };
    for (const TdmMain::RowTyped& row : rows) {
        bool named = !row.window.empty();
        if (named) name(row.window);
        for (const ui::ChildWindow* child : childWindows()) {
            if (named || !child->shows(*row.dataset)) continue;
            name(child->windowTitle().toStdString());
            named = true;
        }
        if (!named) return std::vector<std::string>{};
    }
    return windows;
}

// Asks `question` and, while the answer is "Да", connects again, asking
// again while the database cannot be reached. False at "Нет".
bool TfrmMain::connectAgain(const std::string& question) {
    std::string text = question;
    while (ui::showMessage(text, "", ui::Buttons::YesNo, ui::Icon::Warning) == ui::Answer::Yes) {
        try {
            dmMain->reconnect();
            return true;
        } catch (const std::exception& e) {
            mvlog::errorLog().writeFailure("сбой подключения к базе данных ", e.what());
            text = "Не удалось подключиться к базе данных: сервер базы данных еще недоступен.\n\n"
                   "Повторить попытку?" +
                   std::string(kEndOrRetry) + serverWords(e.what());
        }
    }
    return false;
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
