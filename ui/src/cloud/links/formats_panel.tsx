import { FileText, Plus } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Badge } from '../../common/ui/badge';
import { Button } from '../../common/ui/button';
import { EmptyState } from '../../common/ui/empty_state';
import { FormatEditorDialog } from '../bug_report/format_editor_dialog';
import { format_draft, read_formats, sections_line, type FormatDraft, type ReportFormat } from '../bug_report/report_formats';

const FAILED = "That didn't work.";

/** The settings drawer's "Report formats" tab: the formats every report of the library follows. */
export function FormatsPanel() {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [editing, setEditing] = useState<FormatDraft | null>(null);
  const answer = useBackendQuery('bugReports:formats', { archived: true });
  if (answer === undefined) return <p className="py-8 text-center text-sm text-fg-subtle">Loading…</p>;
  const { formats, canEditFormats } = read_formats(answer);
  const setDefault = (format: ReportFormat) => runner.run(() => client.mutation('bugReports:setDefaultFormat', { formatId: format.id }), 'Default format set', () => FAILED);
  const archive = (format: ReportFormat, archived: boolean) =>
    runner.run(() => client.mutation('bugReports:archiveFormat', { formatId: format.id, archived }), archived ? 'Format archived' : 'Format restored', () => FAILED);
  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-start justify-between gap-3">
        <p className="text-sm text-fg-subtle">
          {canEditFormats ? 'The sections every report in this library uses. The default is used for new reports and for links that log bug reports.' : 'Organization admins set the report formats.'}
        </p>
        {canEditFormats && (
          <Button size="sm" className="shrink-0" onClick={() => setEditing(format_draft(null))}>
            <Plus />
            New format
          </Button>
        )}
      </div>
      {formats.length === 0 ? (
        <EmptyState boxed icon={<FileText />} title="No report formats yet" />
      ) : (
        <ul className="flex flex-col gap-2">
          {formats.map((format) => (
            <li key={format.id} className="flex flex-col gap-2 rounded-lg border border-line px-4 py-3" data-report-format={format.id}>
              <div className="flex items-center gap-2">
                <span className="min-w-0 truncate text-sm font-medium text-fg">{format.name}</span>
                {format.isDefault && <Badge tone="success">Default</Badge>}
                {format.builtIn && <Badge>built in</Badge>}
                {format.archived && <Badge tone="warning">archived</Badge>}
              </div>
              <p className="text-xs text-fg-subtle">{sections_line(format)}</p>
              {canEditFormats && (
                <div className="flex flex-wrap gap-1.5">
                  {!format.builtIn && !format.archived && (
                    <Button size="xs" onClick={() => setEditing(format_draft({ format, as: 'edit' }))}>
                      Edit
                    </Button>
                  )}
                  {format.builtIn && (
                    <Button size="xs" onClick={() => setEditing(format_draft({ format, as: 'copy' }))}>
                      Copy to edit
                    </Button>
                  )}
                  {!format.isDefault && !format.archived && (
                    <Button size="xs" variant="ghost" disabled={runner.busy} onClick={() => void setDefault(format)}>
                      Make default
                    </Button>
                  )}
                  {!format.builtIn && (
                    <Button size="xs" variant="ghost" disabled={runner.busy} onClick={() => void archive(format, !format.archived)}>
                      {format.archived ? 'Restore' : 'Archive'}
                    </Button>
                  )}
                </div>
              )}
            </li>
          ))}
        </ul>
      )}
      {editing !== null && <FormatEditorDialog start={editing} onClose={() => setEditing(null)} />}
    </div>
  );
}
