#include "admin/BasicSettings.h"

#include "data/Dataset.h"
#include "data/RecordServices.h"

namespace BasicSettings {
namespace {
const char* const Prices[] = {"rs", "ls", "df", "mq", "rs2", "ls2", "df2", "mq2", "rs3", "ls3", "df3", "mq3"};

QString shown(const Dataset& cs, const char* column)
{
    const QVariant value = cs.value(QString::fromLatin1(column));
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 12);
}
} // namespace

Entry of(const Dataset& cs)
{
    Entry entry;
    entry.company = cs.text(QStringLiteral("comp"));
    entry.phone = cs.text(QStringLiteral("lxdh"));
    entry.wholeYuan = cs.flag(QStringLiteral("ismoney"));
    entry.payDay = cs.value(QStringLiteral("mrjz")).isNull() ? 3 : cs.integer(QStringLiteral("mrjz"));
    entry.rentLateRate = shown(cs, "znl");
    entry.rentFreeDays = shown(cs, "fday");
    entry.otherLateRate = shown(cs, "khbh");
    entry.otherFreeDays = shown(cs, "start_n");
    return entry;
}

Status save(Dataset& cs, const Entry& entry)
{
    if (Status filled = CheckRequiredAll({entry.company.trimmed(), entry.phone.trimmed()},
                                         {QStringLiteral("公司名称"), QStringLiteral("联系电话")});
        !filled)
        return filled;
    if (entry.payDay < -1 || entry.payDay > 28)
        return Status::failure(QStringLiteral("默认每月结算时间的范围是-1到28号!"));
    const QList<QPair<QString, QString>> numbers{{QStringLiteral("znl"), entry.rentLateRate},
                                                 {QStringLiteral("fday"), entry.rentFreeDays},
                                                 {QStringLiteral("khbh"), entry.otherLateRate},
                                                 {QStringLiteral("start_n"), entry.otherFreeDays}};
    for (const auto& [column, text] : numbers) {
        if (Status number = CheckNumber(text); !number)
            return number;
    }
    if (cs.isEmpty() ? !cs.append() : (!cs.isEditing() && !cs.edit()))
        return Status::failure(cs.lastError());
    if (cs.value(QStringLiteral("id")).isNull())
        cs.setField(QStringLiteral("id"), 1);
    cs.setField(QStringLiteral("comp"), entry.company.trimmed());
    cs.setField(QStringLiteral("lxdh"), entry.phone.trimmed());
    cs.setField(QStringLiteral("ismoney"), entry.wholeYuan);
    cs.setField(QStringLiteral("mrjz"), entry.payDay);
    for (const auto& [column, text] : numbers)
        cs.setField(column, text.trimmed().isEmpty() ? 0.0 : text.trimmed().toDouble());
    for (const char* price : Prices) {
        const QString column = QString::fromLatin1(price);
        if (cs.text(column).trimmed().isEmpty())
            cs.setField(column, 0.0);
    }
    return PostRow(cs);
}

} // namespace BasicSettings
