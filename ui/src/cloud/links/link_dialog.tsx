import { Copy } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { private_link_address } from '../../common/cloud/host_adapter';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { fields, list, non_empty_text } from '../../common/record_values';
import { Button } from '../../common/ui/button';
import { Checkbox } from '../../common/ui/checkbox';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input, Textarea } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { EXPIRY_CHOICES, INSTRUCTIONS_LIMIT, LINK_NAME_LIMIT, link_payload, START_URL_LIMIT, type ExpiryChoice, type LinkForm } from './capture_sites_model';
import type { RecordingLink } from './links_model';
import { useCopy } from './use_copy';

const SAVE_FAILED = "The link couldn't be saved.";
const AUTOMATIC_NOTE =
  'This link takes recordings from the Report a bug button on your capture sites. It has no expiry or maximum and uses the library\'s default report format.';

interface ReportFormat {
  readonly id: string;
  readonly name: string;
  readonly builtIn: boolean;
}

function read_formats(answer: unknown): ReportFormat[] {
  return list(answer).flatMap((entry) => {
    const format = fields(entry);
    const id = non_empty_text(format?.id);
    return format === null || id === null ? [] : [{ id, name: non_empty_text(format.name) ?? id, builtIn: format.builtIn === true }];
  });
}

function FormatField({ value, onChange }: { readonly value: string; readonly onChange: (id: string) => void }) {
  const answer = useBackendQuery('recordingLinks:reportFormats');
  const formats = answer === undefined ? [{ id: 'default', name: 'Standard bug report', builtIn: false }] : read_formats(answer);
  return (
    <Field label="Report format">
      <Select value={value} onValueChange={onChange} options={formats.map((f) => ({ value: f.id, label: f.builtIn ? `${f.name} (built in)` : f.name }))} />
    </Field>
  );
}

const short_date = (at: number) => new Intl.DateTimeFormat('en', { month: 'short', day: 'numeric', year: 'numeric' }).format(at);

function initial_form(link: RecordingLink | null): LinkForm {
  return {
    name: link?.name ?? '',
    instructions: link?.instructions ?? '',
    expiry: link === null ? '30' : 'keep',
    maxUses: link?.maxUses == null ? '' : String(link.maxUses),
    allowCamera: link?.allowCamera ?? false,
    bugReport: link?.bugReport != null,
    formatId: link?.bugReport?.formatId ?? 'default',
    startUrl: link?.startUrl ?? '',
  };
}

export interface LinkDialogProps {
  /** The link edited, or null for a new one. */
  readonly link: RecordingLink | null;
  readonly hasCaptureSites: boolean;
  readonly onClose: () => void;
}

/** "Request a recording" and "Edit recording link". */
export function LinkDialog({ link, hasCaptureSites, onClose }: LinkDialogProps) {
  const client = useBackendClient();
  const { host } = useCloud();
  const runner = useActionRunner();
  const copy = useCopy();
  const [form, setForm] = useState<LinkForm>(() => initial_form(link));
  const [problem, setProblem] = useState<string | null>(null);
  const [ready, setReady] = useState<string | null>(null);
  const set = <K extends keyof LinkForm>(key: K, value: LinkForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const automatic = link?.auto === true;
  const expiries = EXPIRY_CHOICES.filter((c) => c.value !== 'keep' || link !== null).map((c) => ({
    value: c.value,
    label: c.value === 'keep' && link?.expiresAt != null ? `Keep (${short_date(link.expiresAt)})` : c.label,
  }));

  const save = async () => {
    const payload = link_payload(automatic ? { ...form, expiry: 'keep', maxUses: '', bugReport: link?.bugReport != null } : form, link, Date.now());
    if (typeof payload === 'string') {
      setProblem(payload);
      return;
    }
    if (link === null) {
      const answer = await runner.run(() => client.mutation('recordingLinks:create', { ...payload }), undefined, () => SAVE_FAILED);
      const token = non_empty_text(fields(answer)?.token);
      if (token !== null) setReady(private_link_address(host, `/r/${encodeURIComponent(token)}`));
    } else {
      const done = await runner.run(() => client.mutation('recordingLinks:update', { linkId: link.id, ...payload, enabled: link.enabled }).then(() => true), 'Link saved', () => SAVE_FAILED);
      if (done === true) onClose();
    }
  };

  if (ready !== null) {
    return (
      <Dialog open onOpenChange={(open) => !open && onClose()}>
        <DialogContent closeLabel="Close" className="w-120">
          <DialogHeader>
            <DialogTitle>Your link is ready</DialogTitle>
            <DialogDescription>Send it to anyone. They record their screen in the browser, with no account or extension.</DialogDescription>
          </DialogHeader>
          <div className="flex items-center gap-2">
            <Input readOnly aria-label="Link address" value={ready} onFocus={(event) => event.currentTarget.select()} data-link-address />
            <Button onClick={() => void copy(ready, 'Link copied')}>
              <Copy />
              Copy
            </Button>
          </div>
          <p className="text-xs text-fg-subtle">You can copy it again from this page at any time.</p>
          <DialogFooter>
            <Button variant="primary" onClick={onClose}>
              Done
            </Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
    );
  }

  const showsStart = form.bugReport || link?.startUrl != null;
  return (
    <Dialog open onOpenChange={(open) => !open && !runner.busy && onClose()}>
      <DialogContent closeLabel="Close" className="max-h-[calc(100vh-48px)] w-130 overflow-y-auto">
        <DialogHeader>
          <DialogTitle>{link === null ? 'Request a recording' : 'Edit recording link'}</DialogTitle>
          <DialogDescription>Guests can record up to 3 minutes. Recordings go to this library, privately.</DialogDescription>
        </DialogHeader>
        <form
          className="flex flex-col gap-4"
          onSubmit={(event) => {
            event.preventDefault();
            void save();
          }}
        >
          <Field label="Name" hint="Guests see this name." error={problem ?? undefined}>
            <Input value={form.name} maxLength={LINK_NAME_LIMIT} autoFocus onChange={(event) => (set('name', event.target.value), setProblem(null))} />
          </Field>
          <Field label="Instructions (optional)">
            <Textarea rows={3} value={form.instructions} maxLength={INSTRUCTIONS_LIMIT} onChange={(event) => set('instructions', event.target.value)} />
          </Field>
          {automatic ? (
            <p className="rounded-md bg-surface-sunken px-3 py-2 text-xs text-fg-muted">{AUTOMATIC_NOTE}</p>
          ) : (
            <>
              <div className="grid grid-cols-2 gap-3">
                <Field label="Expires">
                  <Select value={form.expiry} onValueChange={(value) => set('expiry', value as ExpiryChoice)} options={expiries} />
                </Field>
                <Field label="Max recordings (optional)">
                  <Input type="number" min={1} max={1000} inputMode="numeric" value={form.maxUses} onChange={(event) => set('maxUses', event.target.value)} />
                </Field>
              </div>
              <Checkbox label="Let guests add their camera" checked={form.allowCamera} onCheckedChange={(checked) => set('allowCamera', checked)} />
              <Checkbox label="Log as bug report" checked={form.bugReport} onCheckedChange={(checked) => set('bugReport', checked)} />
              {form.bugReport && <FormatField value={form.formatId} onChange={(id) => set('formatId', id)} />}
            </>
          )}
          {showsStart && !automatic && (
            <Field
              label="Start page (optional)"
              hint={
                hasCaptureSites
                  ? 'Captures logs on Vantorix sites with the snippet. Guests get "Open the site and record" on this page or on the site they pick, which must be on a capture site.'
                  : 'Captures logs on Vantorix sites with the snippet. Add a capture site in the Links settings first.'
              }
            >
              <Input type="url" placeholder="https://app.example.com/checkout" maxLength={START_URL_LIMIT} value={form.startUrl} onChange={(event) => set('startUrl', event.target.value)} />
            </Field>
          )}
          <DialogFooter>
            <Button variant="outline" onClick={onClose} disabled={runner.busy}>
              Cancel
            </Button>
            <Button variant="primary" type="submit" disabled={runner.busy}>
              {link === null ? 'Create link' : 'Save'}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
