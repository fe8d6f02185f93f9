import { Trash2 } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Button } from '../../common/ui/button';
import { ConfirmDialog, type Confirmation } from '../../common/ui/confirm_dialog';
import { Field } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { format_choices } from './report_formats';
import type { ReportPage } from './report_page_model';

/** "Format": switches the report to another format after asking. */
export function FormatSwitch({ page }: { readonly page: ReportPage }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [asking, setAsking] = useState<Confirmation | null>(null);
  const choices = format_choices(page.formats, page.formatId, page.formatName);
  if (choices.length === 0 || page.formatId === null) return null;
  return (
    <Field label="Format">
      <Select
        value={page.formatId}
        disabled={runner.busy}
        options={choices}
        onValueChange={(formatId) =>
          formatId !== page.formatId &&
          setAsking({
            text: 'Switch formats? Sections with the same id keep their text; others are dropped.',
            confirm: 'Switch formats',
            run: () => void runner.run(() => client.mutation('bugReports:changeFormat', { reportId: page.reportId, formatId }), undefined, () => "Couldn't switch formats."),
          })
        }
      />
      {asking !== null && <ConfirmDialog confirmation={asking} onClose={() => setAsking(null)} />}
    </Field>
  );
}

/** "Delete report": asks, deletes, then goes back to the list. */
export function DeleteReportButton({ reportId, onDeleted }: { readonly reportId: string; readonly onDeleted: () => void }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [asking, setAsking] = useState(false);
  return (
    <>
      <Button size="sm" variant="ghost" className="text-danger" disabled={runner.busy} onClick={() => setAsking(true)}>
        <Trash2 />
        Delete report
      </Button>
      {asking && (
        <ConfirmDialog
          confirmation={{
            text: 'Delete this bug report? The recording stays in your library.',
            confirm: 'Delete report',
            run: () =>
              void runner
                .run(() => client.mutation('bugReports:remove', { reportId }).then(() => true), undefined, () => "Couldn't delete.")
                .then((done) => done === true && onDeleted()),
          }}
          onClose={() => setAsking(false)}
        />
      )}
    </>
  );
}
