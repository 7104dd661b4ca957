/*
 * Keeps the process-wide choice of who reads the remedies, and turns findings into text. Warnings
 * are printed by FindingsText() but do not count for HasProblem().
 */
#include "linkdiagnosis/LinkFinding.h"

#include "texts/StringIds.h"
#include "texts/StringTable.h"

namespace {
// One plain variable without a lock, so it should be set before other threads read it. Window
// applies until then.
RemedyAudience audience = RemedyAudience::Window;
} // namespace

void SetRemedyAudience(RemedyAudience to) { audience = to; }

RemedyAudience CurrentRemedyAudience() { return audience; }

QString FindingsText(const QList<LinkFinding> &findings, int languageIndex)
{
    QStringList lines;
    for (const LinkFinding &finding : findings) {
        if (finding.severity == LinkFinding::Severity::Ok)
            continue;
        lines << LoadText(languageIndex, TextId::DiagnosisCause).arg(finding.cause);
        if (!finding.remedy.isEmpty())
            lines << LoadText(languageIndex, TextId::DiagnosisRemedy).arg(finding.remedy);
    }
    return lines.join(QLatin1Char('\n'));
}

bool HasProblem(const QList<LinkFinding> &findings)
{
    for (const LinkFinding &finding : findings) {
        if (finding.severity == LinkFinding::Severity::Problem)
            return true;
    }
    return false;
}
