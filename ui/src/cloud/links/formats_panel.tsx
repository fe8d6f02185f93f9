import { FileText } from 'lucide-react';
import { useBackendQuery } from '../../common/cloud/backend_scope';
import { fields, list, non_empty_text } from '../../common/record_values';
import { Badge } from '../../common/ui/badge';
import { EmptyState } from '../../common/ui/empty_state';

/** The settings drawer's "Report formats" tab: the formats bug-report links can use. */
export function FormatsPanel() {
  const answer = useBackendQuery('recordingLinks:reportFormats');
  if (answer === undefined) return <p className="py-8 text-center text-sm text-fg-subtle">Loading…</p>;
  const formats = list(answer).flatMap((entry) => {
    const format = fields(entry);
    const id = non_empty_text(format?.id);
    return format === null || id === null ? [] : [{ id, name: non_empty_text(format.name) ?? id, sections: list(format.sections).length, builtIn: format.builtIn === true }];
  });
  if (formats.length === 0) return <EmptyState boxed icon={<FileText />} title="No report formats yet" />;
  return (
    <ul className="flex flex-col gap-2">
      {formats.map((format) => (
        <li key={format.id} className="flex items-center justify-between gap-3 rounded-lg border border-line px-4 py-3" data-report-format={format.id}>
          <span className="flex min-w-0 flex-col gap-0.5">
            <span className="truncate text-sm font-medium text-fg">{format.name}</span>
            <span className="text-xs text-fg-subtle">{format.sections === 1 ? '1 section' : `${format.sections} sections`}</span>
          </span>
          {format.builtIn && <Badge>Built in</Badge>}
        </li>
      ))}
    </ul>
  );
}
