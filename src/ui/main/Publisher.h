#pragma once

#include <QString>

namespace hemu::ui::publisher {

/// The publisher's online places and contact lines, kept in one spot.
inline QString webSite()
{
    return QStringLiteral("https://www.hemusoft.example/");
}
inline QString helpPage()
{
    return QStringLiteral("https://www.hemusoft.example/help/");
}
inline QString mail()
{
    return QStringLiteral("mailto:support@hemusoft.example");
}
inline QString contactLine1()
{
    return QStringLiteral("技术支持：禾木软件客户服务部");
}
inline QString contactLine2()
{
    return QStringLiteral("在线帮助：系统帮助 - 操作说明");
}

} // namespace hemu::ui::publisher
