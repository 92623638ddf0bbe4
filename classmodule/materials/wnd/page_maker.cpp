#include "deskpanel/materials/page_maker.h"

#include "deskpanel/materials/browse_logic.h"
#include "deskpanel/public.h"

namespace deskpanel {

bool MakePage(const std::string& source, std::string& page) {
    switch (PageConversionOf(source)) {
        case PageConversion::kText:
            return Public::TxtToHtml(source, page) == 1;
        case PageConversion::kWord:
            return Public::WordToHtml(source, page) == 1;
        case PageConversion::kSheet:
            return Public::ExcelToHtml(source, page) == 1;
        case PageConversion::kNone:
            page = source;
            return true;
    }
    return false;
}

}  // namespace deskpanel
