#include "FuzzInput.h"
#include "framework/HtmlTemplate.h"

// A print template as an office might edit it: checked, then rendered over a few rows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HtmlTemplate::Values values;
    for (int i = 0; i < 3; ++i)
        values.rows << QVariantMap{{QStringLiteral("fw_code"), QStringLiteral("A10%1").arg(i)}, {QStringLiteral("ysje"), 12.5 * i}};
    values.named.insert(QStringLiteral("used_b1"), true);
    values.named.insert(QStringLiteral("memo"), QStringLiteral("<b>公告</b>"));
    (void)HtmlTemplate::render(QString::fromUtf8(inputBytes(data, size)), values);
    return 0;
}
