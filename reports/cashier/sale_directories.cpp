/*
 * Describes five directories, each as a whole-table read and the name a coupon row takes from it,
 * and adds the chosen ones to a sectioned layout. Each DirectoryName pairs a lookup with a joined
 * field, and joinDirectories puts both halves into the layout together.
 */
#include "reports/cashier/sale_directories.h"

namespace cashier {

using namespace reports;

namespace {

DirectoryName directory(const char* name, const char* statement, const char* key, const char* value,
                        const char* rowKey, const char* field) {
    // The same name and row key go into both halves. The row's key may differ from the directory's
    // own, as IDPLACE does from PLACE_ID.
    return {{name, {rowKey}, {statement}, {key}, {value}}, {field, name, 0, {rowKey}}};
}

}  // namespace

DirectoryName blankName() {
    return directory("Blanks", "Select IDBSO, BSONAME From BSO", "IDBSO", "BSONAME", "IDBSO", "BSONAME");
}

DirectoryName cashierName() {
    return directory("Cashiers", "Select IDPERSON, PERSONNAME From PERSON", "IDPERSON", "PERSONNAME", "IDPERSON",
                     "PERSONNAME");
}

DirectoryName placeName() {
    return directory("Places", "Select PLACE_ID, PLACE_NAME From PLACE", "PLACE_ID", "PLACE_NAME", "IDPLACE",
                     "PLACENAME");
}

DirectoryName airlineCode() {
    return directory("Airlines", "Select IDAIRCOMPANY, AIRCOMPANYCODE From AIRCOMPANY", "IDAIRCOMPANY",
                     "AIRCOMPANYCODE", "AIRID", "AIRCOMPANYCODE");
}

DirectoryName payKindName() {
    return directory("PayKinds", "Select IDPAYTYPE, PAYTYPENAME From PAYTYPE", "IDPAYTYPE", "PAYTYPENAME", "PAYKIND",
                     "PAYTYPENAME");
}

void joinDirectories(SectionedLayout& layout, const std::vector<DirectoryName>& names) {
    for (const DirectoryName& name : names) {
        layout.lookups.push_back(name.lookup);
        for (FillSection& section : layout.sections) section.joined.push_back(name.field);
    }
}

}  // namespace cashier
