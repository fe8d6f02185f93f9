import { ArrowDown, ArrowUp, Plus, Trash2 } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input, Textarea } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { add_section, FORMAT_LIMITS, format_save_args, move_section, relabel, SECTION_KINDS, type DraftSection, type FormatDraft } from './report_formats';

/** "New report format" / "Edit report format": the format's name, description and sections. */
export function FormatEditorDialog({ start, onClose }: { readonly start: FormatDraft; readonly onClose: () => void }) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [draft, setDraft] = useState(start);
  const change = (key: number, update: (section: DraftSection) => DraftSection) => setDraft((d) => ({ ...d, sections: d.sections.map((s) => (s.key === key ? update(s) : s)) }));
  const save = async () => {
    const done = await runner.run(
      () => client.mutation('bugReports:saveFormat', format_save_args(draft)).then(() => true),
      draft.formatId === null ? 'Format created' : 'Format saved',
      () => "The format couldn't be saved.",
    );
    if (done === true) onClose();
  };
  return (
    <Dialog open onOpenChange={(open) => !open && !runner.busy && onClose()}>
      <DialogContent className="max-h-[calc(100vh-64px)] w-160 overflow-y-auto" closeLabel="Close">
        <DialogHeader>
          <DialogTitle>{draft.formatId === null ? 'New report format' : 'Edit report format'}</DialogTitle>
          <DialogDescription>Reports drafted from recordings follow this format. Existing reports keep the format they were made with.</DialogDescription>
        </DialogHeader>
        <Field label="Name">
          <Input value={draft.name} maxLength={FORMAT_LIMITS.name} onChange={(event) => setDraft((d) => ({ ...d, name: event.target.value }))} />
        </Field>
        <Field label="Description (optional)">
          <Textarea rows={2} value={draft.description} maxLength={FORMAT_LIMITS.description} onChange={(event) => setDraft((d) => ({ ...d, description: event.target.value }))} />
        </Field>
        <ol className="flex flex-col gap-2">
          {draft.sections.map((section, i) => (
            <li key={section.key} className="flex flex-col gap-2 rounded-lg border border-line p-3" data-format-section={section.id}>
              <div className="flex items-center gap-2">
                <Input aria-label="Section label" className="h-8 flex-1" value={section.label} maxLength={FORMAT_LIMITS.label} onChange={(event) => change(section.key, (s) => relabel(s, event.target.value))} />
                <Select
                  aria-label="Kind"
                  className="h-8 w-56"
                  value={section.kind}
                  onValueChange={(kind) => change(section.key, (s) => ({ ...s, kind: SECTION_KINDS.find((k) => k.value === kind)?.value ?? s.kind }))}
                  options={SECTION_KINDS}
                />
                <Button size="icon-xs" variant="ghost" aria-label="Move up" disabled={i === 0} onClick={() => setDraft((d) => move_section(d, section.key, -1))}>
                  <ArrowUp />
                </Button>
                <Button size="icon-xs" variant="ghost" aria-label="Move down" disabled={i === draft.sections.length - 1} onClick={() => setDraft((d) => move_section(d, section.key, 1))}>
                  <ArrowDown />
                </Button>
                <Button size="icon-xs" variant="ghost" aria-label="Remove section" onClick={() => setDraft((d) => ({ ...d, sections: d.sections.filter((s) => s.key !== section.key) }))}>
                  <Trash2 />
                </Button>
              </div>
              <div className="flex items-center gap-3">
                <Checkbox label="Required" checked={section.required} onCheckedChange={(required) => change(section.key, (s) => ({ ...s, required }))} />
                <span className="font-mono text-xs text-fg-subtle">id: {section.id}</span>
              </div>
              <Input aria-label="Hint" placeholder="Hint (optional)" className="h-8" value={section.hint} maxLength={FORMAT_LIMITS.hint} onChange={(event) => change(section.key, (s) => ({ ...s, hint: event.target.value }))} />
              {section.kind === 'select' && (
                <Textarea aria-label="Options, one per line" placeholder="Options, one per line" rows={3} value={section.options} onChange={(event) => change(section.key, (s) => ({ ...s, options: event.target.value }))} />
              )}
            </li>
          ))}
        </ol>
        <DialogFooter>
          <Button className="mr-auto" disabled={draft.sections.length >= FORMAT_LIMITS.sections} onClick={() => setDraft(add_section)}>
            <Plus />
            Add section
          </Button>
          <Button onClick={onClose} disabled={runner.busy}>
            Cancel
          </Button>
          <Button variant="primary" disabled={runner.busy || draft.name.trim() === '' || draft.sections.length === 0} onClick={() => void save()}>
            Save format
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
