#pragma once
// Coupon registers on their airlines' own templates: К-95 (summary and
// register) and ВимАвиа (sale, return, exchange, void).
//
// The ВимАвиа registers list the blank type of the run's param Blank, so the
// КМВ register reuses the return and exchange layouts with its own blank
// type. Their runs need Blank and, for the void register, Director and
// Buhgalter.

#include "reports/common/letter_engine.h"
#include "reports/common/register_engine.h"

namespace registers {

// К-95: blanks of type 7 and every coupon with a К-95 number.
reports::LetterLayout k95Summary();
reports::RegisterLayout k95Register();

// ВимАвиа.
reports::RegisterLayout vimaviaSaleRegister();
reports::RegisterLayout vimaviaReturnRegister();
reports::RegisterLayout vimaviaExchangeRegister();
reports::RegisterLayout vimaviaVoidRegister();

}  // namespace registers
