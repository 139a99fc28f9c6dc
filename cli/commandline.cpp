// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// One option of the command, as the parser takes it and --help shows it.
struct Option
{
    QStringList names;    // the first one is what the program asks for
    QString valueName;    // empty for a switch
    QStringList help;     // the lines of its description in --help
    QString needsValue{}; // for an option with a value: said when it has none
    bool hidden = false;  // accepted, but not listed
};

// clang-format off
const QList<Option> &options()
{
    static const QList<Option> options = {
        {{u"h"_s, u"help"_s, u"?"_s}, {}, {u"この説明を表示します。"_s}},
        {{u"help-all"_s}, {}, {}, {}, true},
        {{u"v"_s, u"version"_s}, {}, {u"バージョンを表示します。"_s}},
        {{u"seed"_s}, u"N"_s,
         {u"時計の代わりに N で乱数を始めます。同じ N、問題数、難易度からは、"_s,
          u"いつでも同じファイルができます。"_s},
         u"--seed には 0 から 18446744073709551615 までの整数を指定してください。"_s},
        {{u"distinct"_s}, {}, {u"同じ組の項の問題を二度出しません。"_s}},
        {{u"pdf"_s}, u"FILE"_s,
         {u"ドリルの問題と解答を印刷できる PDF にして FILE に保存します"_s,
          u"（拡張子は自動では付きません）。"_s},
         u"--pdf には PDF のファイル名を指定してください。"_s},
        {{u"from"_s}, u"DRILL.tkm"_s,
         {u"新しいドリルを作らずに、今あるドリルのファイル DRILL.tkm の PDF を"_s,
          u"作ります。--pdf と一緒に使います。"_s},
         u"--from にはドリルのファイル名を指定してください。"_s},
    };
    return options;
}

const QList<std::pair<QString, QString>> positionals = {
    {u"NAME"_s, u"ファイル名（拡張子の .tkm は自動で付きます）"_s},
    {u"COUNT"_s, u"問題数"_s},
    {u"DIFFICULTY"_s, u"難易度（項の絶対値の上限）"_s},
};
// clang-format on

// Where the option of that name is in the table.
qsizetype indexOf(const QString &name)
{
    const auto found = std::find_if(options().begin(), options().end(), [&](const Option &option) {
        return option.names.contains(name);
    });
    Q_ASSERT(found != options().end());
    return found - options().begin();
}

QString needsValue(const QString &name)
{
    return options()[indexOf(name)].needsValue;
}

QString dashed(const QString &name)
{
    return (name.size() == 1 ? u"-"_s : u"--"_s) + name;
}

// "-h, --help" and "--seed <N>", as --help lists them.
QString synopsis(const Option &option)
{
    QStringList names;
    for (const QString &name : option.names)
        if (name != u"?"_s)
            names << dashed(name);
    QString text = names.join(u", "_s);
    if (!option.valueName.isEmpty())
        text += u" <"_s + option.valueName + u'>';
    return text;
}

// What the parser's error is about, in Japanese.  The parser says it in
// English (nothing is translated before the application exists), in the
// words that are compared here.
QString parseError(const QCommandLineParser &parser)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return u"「%1」というオプションはありません。"_s.arg(unknown.first());
    const QString error = parser.errorText();
    for (const Option &option : options()) {
        for (const QString &name : option.names) {
            const QString given = dashed(name);
            const auto said = [&](const char *english) {
                return error ==
                       QCoreApplication::translate("QCommandLineParser", english).arg(given);
            };
            if (said("Missing value after '%1'."))
                return option.needsValue;
            if (said("Unexpected value after '%1'."))
                return u"%1 には値を付けられません。"_s.arg(given);
        }
    }
    return u"引数が正しくありません（%1）"_s.arg(error);
}

} // namespace

std::variant<CommandLine, QString> CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    QList<QCommandLineOption> parserOptions;
    for (const Option &option : options()) {
        QCommandLineOption parserOption(option.names, option.help.join(QString()),
                                        option.valueName);
        parser.addOption(parserOption);
        parserOptions << parserOption;
    }
    const auto option = [&](const QString &name) -> const QCommandLineOption & {
        return parserOptions[indexOf(name)];
    };
    // Options come before NAME; after it, "-3" is a negative number.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(QStringList{u"tkmmaker-cli"_s} + arguments))
        return parseError(parser);

    CommandLine command;
    if (parser.isSet(option(u"help"_s)) || parser.isSet(option(u"help-all"_s))) {
        command.action = Action::Help;
        return command;
    }
    if (parser.isSet(option(u"version"_s))) {
        command.action = Action::Version;
        return command;
    }

    // Two values of one option are a mistake: which one was meant?
    for (const Option &described : options()) {
        if (!described.valueName.isEmpty() && parser.values(option(described.names[0])).size() > 1)
            return u"%1 が 2 回以上指定されています。1 回だけ指定してください。"_s.arg(
                dashed(described.names[0]));
    }

    command.pdf = parser.value(option(u"pdf"_s));
    if (parser.isSet(option(u"pdf"_s)) && command.pdf.isEmpty())
        return needsValue(u"pdf"_s);
    if (parser.isSet(option(u"from"_s))) {
        command.action = Action::SheetOfDrillFile;
        command.fromDrill = parser.value(option(u"from"_s));
        if (command.pdf.isEmpty())
            return u"--from には --pdf FILE も指定してください。"_s;
        if (command.fromDrill.isEmpty())
            return needsValue(u"from"_s);
        const QStringList given = parser.optionNames();
        const bool othersGiven = std::any_of(given.begin(), given.end(), [](const QString &name) {
            return name != u"pdf"_s && name != u"from"_s;
        });
        if (othersGiven || !parser.positionalArguments().isEmpty())
            return u"--from と一緒に NAME COUNT DIFFICULTY や --seed、--distinct は指定できません。"_s;
        return command;
    }

    const QStringList texts = parser.positionalArguments();
    if (texts.size() != 3)
        return u"ファイル名、問題数、難易度の 3 つを指定してください。"_s;
    command.name = texts[0];
    command.count = texts[1];
    command.difficulty = texts[2];
    command.distinctPairs = parser.isSet(option(u"distinct"_s));
    if (parser.isSet(option(u"seed"_s))) {
        bool ok = false;
        command.seed = parser.value(option(u"seed"_s)).toULongLong(&ok);
        if (!ok)
            return needsValue(u"seed"_s);
    }
    return command;
}

QString CommandLine::helpText()
{
    // Laid out here rather than by the parser, whose headings and own
    // options are English until a translation is loaded.
    QStringList lines = {
        u"使い方: tkmmaker-cli [オプション] NAME COUNT DIFFICULTY"_s,
        u"        tkmmaker-cli --pdf FILE --from DRILL.tkm"_s,
        u"正の数・負の数の足し算ドリルのファイル NAME.tkm を作成します。"_s,
        u"ウィンドウ版の tkmMaker と同じ規則で、同じファイルを作ります。"_s,
        u"--pdf を付けると、問題と解答を印刷できる PDF も作ります。"_s,
        u"オプションは NAME より前に書きます（NAME の後の -3 は負の数です）。"_s,
        u"オプションの値は --pdf FILE とも --pdf=FILE とも書けます。"_s,
        u"終了コード: 0 作成した、1 作成しなかった、2 引数の誤り。"_s,
        QString(),
        u"オプション:"_s,
    };
    qsizetype column = 0;
    for (const Option &option : options())
        column = std::max(column, synopsis(option).size());
    for (const auto &[name, help] : positionals)
        column = std::max(column, name.size());
    column += 4; // two spaces before, two after
    const auto item = [&](const QString &name, const QStringList &help) {
        lines << QString(u"  "_s + name).leftJustified(column) + help.value(0);
        for (qsizetype i = 1; i < help.size(); ++i)
            lines << QString(column, u' ') + help[i];
    };
    for (const Option &option : options())
        if (!option.hidden)
            item(synopsis(option), option.help);
    lines << QString() << u"引数:"_s;
    for (const auto &[name, help] : positionals)
        item(name, {help});
    return lines.join(u'\n');
}
