/*
 * Renders printable documents as HTML from template files in the data folder's report directory.
 * all lists each document's name, title, paper and flags, and statementText maps the same names to
 * the query for its data. PrintTemplate finds the document and, for those that need it, checks
 * that the unit is let. It then runs the statement bound to the request's id, plus issuer and time
 * where the text uses them, and reads the template file. Finally it renders the template with the
 * rows, caption settings, derived amounts in words, meter-use flags and the request's own named
 * values.
 */
#include "billing/PrintedDocuments.h"

#include "data/Database.h"
#include "data/columns/UtilityBillColumns.h"
#include "framework/AmountInWords.h"
#include "framework/Clock.h"
#include "runtime/Settings.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace PrintedDocuments {
namespace {
using Paper = PrintableDocument::Paper;

// The tenancy of a unit with the tenant's identity number, contact, telephone and name and the
// unit's description, room number and fixed charges: the check-in receipt and the deposit voucher.
const char* const TenancyWithTenantAndUnit =
    "select a.*, b.expand2, b.expand3, b.expand4, b.name, c.expand20, c.code as fh, c.expand13 as dsf, c.expand14 as "
    "qtf from client_into a, baseinfo b, baseinfo c where a.istrue = true and a.kh_id = b.id and b.flag = 2 and "
    "a.fw_id = c.id and c.flag = 4 and a.fw_id = :id";

QString statementText(const QString& name)
{
    // The sd and zj notices only match bills still open (isover false); the receipts sd1 and zj1
    // match a bill by id alone. Where fwzj is negative, the period texts come out empty.
    static const QHash<QString, QString> texts{
        {QStringLiteral("sd"),
         QStringLiteral("select a.ysje as hj1, c.expand20 as cmemo, c.expand1 as mj, b.startdate, b.enddate, a.*, case when "
                        "a.fwzj < 0 then '' else a.cb_update || '至' || a.cb_thisdate end as myrq, case when a.fwzj < 0 "
                        "then '' else a.up_cbdatetime || '至' || a.cbdatetime end as cbrq, :kdr as kdr, :kdrq as kdrq from cb "
                        "a, client_into b, baseinfo c where b.istrue = true and a.fw_id = b.fw_id and a.isover = false and "
                        "a.iscb = true and c.flag = 4 and a.fw_id = c.id and a.id = :id")},
        {QStringLiteral("zj"),
         QStringLiteral("select a.ysje as hj1, c.expand20 as cmemo, c.expand1 as mj, a.*, :kdr as kdr, :kdrq as kdrq from "
                        "cb_zj a, baseinfo c where a.isover = false and a.iscb = true and c.flag = 4 and a.fw_id = c.id and "
                        "a.id = :id")},
        {QStringLiteral("sd1"),
         QStringLiteral("select a.*, case when a.fwzj < 0 then '' else a.up_cbdatetime || '至' || a.cbdatetime end as cbrq, "
                        ":kdr as kdr, :kdrq as kdrq from cb a where a.id = :id")},
        {QStringLiteral("zj1"),
         QStringLiteral("select c.expand20 as cmemo, c.expand1 as mj, a.*, :kdr as kdr, :kdrq as kdrq from cb_zj a, baseinfo "
                        "c where c.flag = 4 and a.fw_id = c.id and a.id = :id")},
        {QStringLiteral("bfy"), QStringLiteral("select * from bfy where id = :id")},
        {QStringLiteral("receipt"), QString::fromUtf8(TenancyWithTenantAndUnit)},
        {QStringLiteral("yajin"), QString::fromUtf8(TenancyWithTenantAndUnit)},
        // The building is joined only when the unit has one: a unit without a building still has a contract.
        {QStringLiteral("contract"),
         QStringLiteral("select a.*, b.expand2, b.expand4, b.name, c.expand1 as mj, c.expand20 as fwmemo, d.code as addr "
                        "from client_into a join baseinfo b on b.flag = 2 and a.kh_id = b.id join baseinfo c on c.flag = 4 "
                        "and a.fw_id = c.id left join baseinfo d on d.flag = 16 and c.expand7 = d.expand4 where a.istrue = "
                        "true and a.fw_id = :id")},
        {QStringLiteral("Check-out"), QStringLiteral("select * from tf where id = :id")},
        {QStringLiteral("Deposit"), QStringLiteral("select * from baseinfo where flag = 29 and id = :id")},
        {QStringLiteral("Other"), QStringLiteral("select * from baseinfo where flag = 8 and id = :id")},
        {QStringLiteral("Other1"), QStringLiteral("select * from baseinfo where flag = 23 and id = :id")},
    };
    // A name that is not in the hash returns an empty QString.
    return texts.value(name);
}

QList<QVariantMap> rowsOf(QSqlQuery& query)
{
    QList<QVariantMap> rows;
    while (query.next()) {
        // Names are lower-cased, so a column reported as FW_CODE is found below as fw_code.
        const QSqlRecord record = query.record();
        QVariantMap row;
        // The first column of a name wins, as when the statement's row is read by name.
        for (int i = record.count() - 1; i >= 0; --i)
            row.insert(record.fieldName(i).toLower(), query.value(i));
        rows << row;
    }
    return rows;
}

// True when the baseinfo row with flag 4 and this id has expand10 true; a missing row counts as
// not let.
bool unitIsLet(Database& db, int unitId)
{
    SqlStatement let(QStringLiteral("select count(*) from baseinfo where flag = 4 and expand10 = true and id = :id"));
    return db.scalar(let.bind(QStringLiteral("id"), unitId)).toInt() > 0;
}
} // namespace

const QList<Document>& all()
{
    // The names here must match the keys of statementText and the template file names, since
    // PrintTemplate uses a document's name for both.
    static const QList<Document> documents{
        {QStringLiteral("sd"), QStringLiteral("水电费缴费通知单"), Paper::A5Landscape, true},
        {QStringLiteral("zj"), QStringLiteral("租金缴费通知单"), Paper::A5Landscape, true},
        {QStringLiteral("sd1"), QStringLiteral("水电费收据"), Paper::A5Landscape},
        {QStringLiteral("zj1"), QStringLiteral("租金收据"), Paper::A5Landscape},
        {QStringLiteral("bfy"), QStringLiteral("收费单"), Paper::A5Landscape},
        {QStringLiteral("receipt"), QStringLiteral("入住收据"), Paper::A5Landscape},
        {QStringLiteral("yajin"), QStringLiteral("押金单"), Paper::A5Landscape, false, true},
        {QStringLiteral("contract"), QStringLiteral("厂房租赁合同"), Paper::A4Portrait, false, true},
        {QStringLiteral("Check-out"), QStringLiteral("退房结算单"), Paper::A5Landscape},
        {QStringLiteral("Deposit"), QStringLiteral("定金收据"), Paper::A5Landscape},
        {QStringLiteral("Other"), QStringLiteral("其他收入收据"), Paper::A5Landscape},
        {QStringLiteral("Other1"), QStringLiteral("其他支出单"), Paper::A5Landscape},
    };
    return documents;
}

const Document* find(const QString& name)
{
    // A linear search with a case-sensitive comparison, so "check-out" does not find "Check-out".
    for (const Document& document : all()) {
        if (document.name == name)
            return &document;
    }
    return nullptr;
}

SqlStatement statement(const QString& name, int id, const QString& issuer, const QDateTime& now)
{
    SqlStatement statement(statementText(name));
    statement.bind(QStringLiteral("id"), id);
    // Issuer and time are bound only when the text uses :kdrq; every text shown here that has
    // :kdrq also has :kdr.
    if (statement.text().contains(QLatin1String(":kdrq")))
        statement.bind(QStringLiteral("kdr"), issuer).bind(QStringLiteral("kdrq"), now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    return statement;
}

QVariantMap commonValues(const Settings& settings, const QString& issuer, const QString& notice)
{
    QVariantMap values{{QStringLiteral("Memo_sys"), Footer},
                       {QStringLiteral("Memo_tz"), notice},
                       {QStringLiteral("Memocz"), settings.value(QStringLiteral("comp"))},
                       {QStringLiteral("memo_kdr"), issuer}};
    // Captions of all ten meter slots and of the six extra fees are offered as name_ plus the key,
    // each read from the settings under that same key.
    for (int slot = 0; slot < 10; ++slot) {
        const QString key = UtilityBillColumn::names(slot).captionKey;
        values.insert(QStringLiteral("name_") + key, settings.value(key));
    }
    for (int fee = 1; fee <= 6; ++fee) {
        const QString key = QStringLiteral("field%1").arg(fee);
        values.insert(QStringLiteral("name_") + key, settings.value(key));
    }
    return values;
}

Result<QString> PrintTemplate(Database& db, const Settings& settings, const QString& dataFolder, const Request& request,
                              const QString& issuer, const NoticeText& notice)
{
    const Document* document = find(request.document);
    if (!document)
        return Result<QString>::failure(QStringLiteral("没有这种打印单据：%1").arg(request.document));
    // For documents that need a let unit, the request's id is the unit's id, which the statement
    // also binds as fw_id.
    if (document->needsLetUnit && !unitIsLet(db, request.id))
        return Result<QString>::failure(NotLet);
    QSqlQuery query;
    if (!db.run(query, statement(document->name, request.id, issuer, Clock::now())))
        return Result<QString>::failure(QStringLiteral("读取打印数据出错：") + db.lastError());
    HtmlTemplate::Values values;
    values.rows = rowsOf(query);
    if (values.rows.isEmpty())
        return Result<QString>::failure(NoData);
    // The notice callback is told whether this document shows the notice and is_dy_tz is "1"; what
    // it returns becomes Memo_tz.
    const QString noticeText = notice(document->notice && settings.value(QStringLiteral("is_dy_tz")) == QLatin1String("1"));

    // Document zj under data folder D reads D/report/zj.html.
    const QString path = QDir(dataFolder).filePath(QStringLiteral("report/%1.html").arg(document->name));
    QFile file(path);
    // A missing file and an unreadable one are reported separately, both naming the path.
    if (!file.exists())
        return Result<QString>::failure(QStringLiteral("找不到打印模板文件 %1，无法打印%2。").arg(path, document->title));
    if (!file.open(QIODevice::ReadOnly))
        return Result<QString>::failure(QStringLiteral("打印模板文件 %1 无法读取：%2").arg(path, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());

    // Only the first row feeds the derived values below; every row goes to the template.
    const QVariantMap& row = values.rows.first();
    values.named = commonValues(settings, issuer, noticeText);
    values.named.insert(QStringLiteral("title"), document->title);
    values.named.insert(QStringLiteral("print_time"), Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    values.named.insert(QStringLiteral("Memofh"), row.value(QStringLiteral("fw_code")));
    values.named.insert(QStringLiteral("dxze1"), AmountInWords(row.value(QStringLiteral("sbyj")).toDouble()));
    values.named.insert(QStringLiteral("rent_dx"), AmountInWords(row.value(QStringLiteral("fwzj")).toDouble()));
    // The amount a check-in took (hj), in figures and in words, for the receipt printed from any window.
    if (row.contains(QStringLiteral("hj"))) {
        const double received = row.value(QStringLiteral("hj")).toDouble();
        values.named.insert(QStringLiteral("memo_hj"), QStringLiteral("￥") + QString::number(received, 'f', 2));
        values.named.insert(QStringLiteral("memo_dx"), AmountInWords(received));
    }
    // The extra meters a bill uses.
    for (int slot = 4; slot < 10; ++slot) {
        // Slot 5 is marked used when its fee or reading is non-zero; slots 0 to 3 get no used_
        // flag.
        const UtilityBillColumn::MeterNames& meter = UtilityBillColumn::names(slot);
        values.named.insert(QStringLiteral("used_") + meter.captionKey,
                            row.value(meter.fee).toDouble() != 0 || row.value(meter.reading).toDouble() != 0);
    }
    // The request's values are inserted last, so they replace any computed value with the same
    // key.
    for (auto value = request.named.cbegin(); value != request.named.cend(); ++value)
        values.named.insert(value.key(), value.value());
    const Result<QString> html = HtmlTemplate::render(text, values);
    // A render error is reported together with the template's path.
    if (!html)
        return Result<QString>::failure(QStringLiteral("打印模板文件 %1 有错误：%2").arg(path, html.error()));
    return html;
}

} // namespace PrintedDocuments
