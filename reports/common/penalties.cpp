#include "reports/common/penalties.h"

namespace reports {

SqlLine penaltiesPerBlank(const std::string& join, const std::string& alias, const std::string& on,
                          PenaltyDates dates) {
    const std::string summed = join +
                               " (select BSOFINE, sum(FINE) FINE, sum(COMMISION) COMMISION, max(PERSENT) PERSENT, "
                               "sum(TAXRUFINE) TAXRUFINE from vFine ";
    const std::string joined = "group by BSOFINE) " + alias + " on (" + on + ")";
    if (dates == PenaltyDates::Any) return SqlLine(summed + joined);
    return SqlLine(summed + "where SellDate >= ", bound(param::kPeriodBegin), " and SellDate < ",
                   bound(param::kPeriodDayAfter), " " + joined);
}

}  // namespace reports
