/*
 * Describes every table of the schema in a short text notation and turns it into TableDef lists,
 * create-table statements and index statements. Each cols group starts with a type code and lists
 * the names of that type. A name may carry a "=default" or a "{a..b}" range, and cols expands both
 * into ColumnDef entries in the order written. createTableStatement spells each column's type
 * through SqlDialect for the chosen engine. Money tables end with the shared lock columns that
 * RecordLocks reads and writes.
 */
#include "data/SchemaTables.h"

#include <QRegularExpression>

namespace {
ColumnType typeOf(const QString& code)
{
    // Built once. Codes are matched whole, so "D" and "DT" or "B" and "BT" are different types.
    static const QHash<QString, ColumnType> types{
        {QStringLiteral("K"), ColumnType::Key},         {QStringLiteral("A"), ColumnType::AutoKey},
        {QStringLiteral("I"), ColumnType::Integer},     {QStringLiteral("N"), ColumnType::Number},
        {QStringLiteral("T"), ColumnType::Text},        {QStringLiteral("M"), ColumnType::Memo},
        {QStringLiteral("D"), ColumnType::Date},        {QStringLiteral("DT"), ColumnType::DateTime},
        {QStringLiteral("B"), ColumnType::Flag},        {QStringLiteral("BT"), ColumnType::FlagDefaultTrue},
        {QStringLiteral("MK"), ColumnType::MonthKey},
    };
    // An unrecognised code gives Text rather than an error.
    return types.value(code, ColumnType::Text);
}

// Columns written as "type name name{1..6} name=default ...": one type code, then the names it
// applies to; "{a..b}" expands to a numbered range.
QList<ColumnDef> cols(std::initializer_list<const char*> groups)
{
    // Captures the prefix, the two bounds and the suffix, e.g. "up_rs{11..16}" splits into
    // "up_rs", 11, 16 and "".
    static const QRegularExpression range(QStringLiteral("^(.*)\\{(\\d+)\\.\\.(\\d+)\\}(.*)$"));
    QList<ColumnDef> result;
    for (const char* group : groups) {
        // Words are split on spaces with empty pieces dropped, so extra spaces do nothing. The
        // first word is always the type code.
        const QStringList words = QString::fromLatin1(group).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const ColumnType type = typeOf(words.first());
        for (qsizetype i = 1; i < words.size(); ++i) {
            QString name = words[i];
            QString defaultValue;
            const int eq = name.indexOf(QLatin1Char('='));
            // The name is split at the first '='. A '=' in first position leaves the word as the
            // whole name with no default.
            if (eq > 0) {
                defaultValue = name.mid(eq + 1);
                name = name.left(eq);
            }
            const auto match = range.match(name);
            if (!match.hasMatch()) {
                result.append({name, type, defaultValue});
                continue;
            }
            // A range expands inclusively, e.g. "yj{1..4}" gives yj1, yj2, yj3, yj4. Every
            // expanded name shares the default, and a lower bound above the upper one gives no
            // columns.
            for (int n = match.captured(2).toInt(); n <= match.captured(3).toInt(); ++n)
                result.append({match.captured(1) + QString::number(n) + match.captured(4), type, defaultValue});
        }
    }
    return result;
}

// js_man as text and js_date as date-time: the holder and time stamped by RecordLocks.
const char* const LockColumns = "T js_man";
const char* const LockDate = "DT js_date";
} // namespace

QList<TableDef> schemaTables()
{
    // Columns keep the order written, and a plain name may precede its numbered range: "rs
    // rs{1..6}" gives rs, rs1 to rs6. Tables from plcb onward apart from plcb itself hold only an
    // auto key and a memo column.
    return {
        {QStringLiteral("baseinfo"),
         cols({"K id", "I flag", "T code name expand{1..7}", "I expand8", "D expand9", "B expand10 expand11",
               "N expand12 expand13 expand14", "D expand15 expand16", "B expand17", "T expand18 expand19",
               "M expand20", "B expand21 expand22", "T expand23", "I expand24", "B expand25",
               "T expand{26..29} expand30", "BT istrue", "I bm_id main_tree", "T dxze", "M tp", "T tp1 fwlx",
               "N ckzj yskye", "D zjyxq", "T zdb", "N yj{1..4} z{1..10} shl{1..10} sbsl{1..10} bl{1..10} field{1..6}",
               "B is_field{1..6} isby{1..26}", LockColumns, LockDate, "B is_sc", "T ztname"})},
        {QStringLiteral("baseinfo1"),
         cols({"K id", "I flag", "T code name expand{1..5}", "D expand9 expand10", "B expand11", "M expand20",
               "M memo{1..5}"})},
        {QStringLiteral("client_into"),
         cols({"K id", "I fw_id", "T fw_code fwcode glc", "I kh_id", "T zkhname qymc lxdh sfzh", "BT istrue",
               "D startdate enddate", "I zpq", "T jzlx", "I jzlx_id", "T jzlx_old", "I jfdate", "N fwzj",
               "D zjdzrq zjyxq zjyxq_zx jsrq", "I rzfzts", "N yjfy rzds rzqt field{1..6} yj{1..4} sbyj ysje hj czje yskye",
               "D kdrq", "T kdr oprname rzzf dxze", "I yjfz", "I jznum=1", "B isdsf isswf isls isrs isdf ismq",
               "N rs rs{1..6} ls df mq", "D cs_cb_date tfdate", "M memo", LockColumns, LockDate})},
        {QStringLiteral("cb"),
         cols({"K id", "I fw_id", "T fw_code fwcode glc zsb zdb", "I kh_id", "T lxr qymc lxdh sfzh",
               "MK thismonth upthismonth", "T cb_year cb_month", "D cbdatetime up_cbdatetime cb_update cb_thisdate",
               "I jfdate", "T jfdate1", "D zfdate enddate zjyxq", "T jzlx", "N rs rs{1..6} ls df mq",
               "N uprs uprs{1..6} upls upydl upmqyl", "N rsyl rsyl{1..6} lsyl ydl mqyl",
               "N up_rs1 up_rs{11..16} up_ls1 up_db1 up_mq1", "B isrs isrs{1..6} isls isdb ismq",
               "N rsprice rsprice{1..6} sfprice dfprice mqprice bl{1..10}", "N rs_sh rs_sh{1..6} ls_sh db_sh mq_sh",
               "N rsfy rsfy{1..6} lsfy ydfy mqfy", "N fwzj fwzj_new dsf swf field{1..6} otherfy", "I otherfy_dq mans",
               "N zj znj ysje ssje up_yskye yskye", "T dxze", "D cldate", "T oprman_sf oprman_cb", "B iscb",
               "BT istrue", "B isover isqdtf", "M memo", LockColumns, LockDate})},
        {QStringLiteral("cb_zj"),
         cols({"K id", "I fw_id", "T fw_code fwcode glc", "I kh_id", "T lxr qymc lxdh sfzh", "MK thismonth", "I jfdate", "T jfdate1 jzlx",
               "D enddate", "N fwzj fwzj_new dsf swf dsf1 swf1 field{1..6}", "I mans qfday",
               "N znj zj ysje ssje up_yskye yskye", "D zjyxq cldate", "T dxze oprman_sf", "B iscb", "BT istrue",
               "B isover", "T cb_year cb_month", "D cbdatetime", LockColumns, LockDate})},
        {QStringLiteral("tf"),
         cols({"K id", "I fw_id kh_id", "T fw_code glc lxr qymc lxdh jzlx", "N fwzj yj yj{1..4} thfz wyj dsf swf field{1..6}",
               "N rskd rskd{1..6} lskd dbkd mqkd", "N uprs uprs{1..6} upls upydl upmqyl",
               "N rsyl1 rsyl{11..16} lsyl1 ydl1 mqyl1", "N rsfy rsfy{1..6} lsfy ydfy mqfy", "N yskye tfje", "T dxze",
               "D tfdate cldate", "T kdr", "M memo", LockColumns, LockDate})},
        {QStringLiteral("bfy"),
         cols({"A id", "I fw_id", "T code glc", "I kh_id", "T khname qymc", "D expand9",
               "N fwzj rsfy rsfy{1..6} lsfy ydfy mqfy dsf swf field{1..6} znj yj hj up_yskye yskye", "M expand20",
               "T dxze", LockColumns, LockDate})},
        {QStringLiteral("dzday"),
         cols({"MK thismonth", "T glc fw_code khname qymc czy",
               "N ssje ysje wsfy gz zj cqgf yj dj wyj rsf rsf{1..6} lsf df mqf dsf qtf field{1..6} znj pcf wh czf",
               "D zjyxq enddate", "T jzlx", "N fwzj_new", LockColumns, LockDate})},
        {QStringLiteral("cs"),
         cols({"K id", "T comp lxdh", "I mrjz", "N znl fday khbh start_n", "B iscb ismoney",
               "N md{1..3} dd{1..3} rs ls df mq rs2 ls2 df2 mq2", "B rs1 ls1 db1 mq1 rs11 ls11 db11 mq11",
               "N rs3 ls3 df3 mq3", "D currdate", "T start_y"})},
        {QStringLiteral("maxvalue"), cols({"T tablename", "I id"})},
        {QStringLiteral("dx"), cols({"A id", "MK thismonth", "T glc fw_code lxr lxdh", "N ysje", "T fbr", "D fbrq"})},
        {QStringLiteral("wcb"),
         cols({"I fw_id kh_id", "T glc fw_code zkhname", "N fwzj", "I jfdate", "D startdate", "T jzlx",
               "D kdrq enddate zjyxq", "N rs ls df mq rsyl lsyl ydl mqyl", "I ts"})},
        {QStringLiteral("wcb1"),
         cols({"T glc fw_code zkhname", "N fwzj", "I jfdate", "D startdate", "T jzlx", "D kdrq enddate zjyxq"})},
        {QStringLiteral("start_month"), cols({"T glc fw_code", "N month{1..12} hj"})},
        {QStringLiteral("tmp_xzt"), cols({"I fw_id", "T glc fw_code", "N day{1..31} hjts"})},
        {QStringLiteral("plcb"), cols({"A id", "T glc zkhname fw_code"})},
        {QStringLiteral("log"), cols({"A id", "T oprname", "DT oprdate", "M memo"})},
        {QStringLiteral("cb1"), cols({"A id", "M memo"})},
        {QStringLiteral("dz"), cols({"A id", "M memo"})},
        {QStringLiteral("fwcz_wt"), cols({"A id", "M memo"})},
        {QStringLiteral("gz"), cols({"A id", "M memo"})},
        {QStringLiteral("mon"), cols({"A id", "M memo"})},
        {QStringLiteral("sfyk"), cols({"A id", "M memo"})},
        {QStringLiteral("tf1"), cols({"A id", "M memo"})},
    };
}

QString createTableStatement(SqlEngine engine, const TableDef& table)
{
    QStringList parts;
    for (const ColumnDef& column : table.columns) {
        QString part = column.name + QLatin1Char(' ') + SqlDialect::columnType(engine, column.type);
        // The default is inserted as written, e.g. "jznum=1" becomes "jznum <type> default 1", so
        // a text default would need its own quotes in the notation.
        if (!column.defaultValue.isEmpty())
            part += QStringLiteral(" default ") + column.defaultValue;
        parts << part;
    }
    // For example, maxvalue gives "create table maxvalue (tablename <text type>, id <integer
    // type>)", with each type as SqlDialect spells it for the engine.
    return QStringLiteral("create table %1 (%2)").arg(table.name, parts.join(QStringLiteral(", ")));
}

QStringList schemaIndexes()
{
    // One plain create-index statement per entry, each with a distinct name of the form
    // ix_<table>_<columns>. Most cover the column pairs named in them, such as (fw_id, thismonth)
    // on cb and cb_zj and (istrue, isover) for their open rows.
    return {
        QStringLiteral("create index ix_baseinfo_flag_code on baseinfo (flag, code)"),
        QStringLiteral("create index ix_baseinfo_flag_date on baseinfo (flag, expand9)"),
        QStringLiteral("create index ix_baseinfo1_flag on baseinfo1 (flag)"),
        QStringLiteral("create index ix_client_into_fw on client_into (fw_id, istrue)"),
        QStringLiteral("create index ix_client_into_kh on client_into (kh_id)"),
        QStringLiteral("create index ix_client_into_kdrq on client_into (kdrq)"),
        QStringLiteral("create index ix_cb_fw_month on cb (fw_id, thismonth)"),
        QStringLiteral("create index ix_cb_open on cb (istrue, isover)"),
        QStringLiteral("create index ix_cb_cldate on cb (cldate)"),
        QStringLiteral("create index ix_cb_zj_fw_month on cb_zj (fw_id, thismonth)"),
        QStringLiteral("create index ix_cb_zj_open on cb_zj (istrue, isover)"),
        QStringLiteral("create index ix_cb_zj_cldate on cb_zj (cldate)"),
        QStringLiteral("create index ix_tf_fw on tf (fw_id)"),
        QStringLiteral("create index ix_tf_tfdate on tf (tfdate)"),
        QStringLiteral("create index ix_bfy_date on bfy (expand9)"),
        QStringLiteral("create index ix_maxvalue_name on maxvalue (tablename, id)"),
    };
}
