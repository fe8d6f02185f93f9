import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { Field, Input, Textarea } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { Switch } from '../../common/ui/switch';
import { CAPTURE_KINDS, DEFAULT_CAPTURE, split_origins, type CaptureSite, type CaptureSwitches, type SitesReply } from './capture_sites_model';

const SAVE_FAILED = "The site couldn't be saved.";
// Radix's list takes no empty value: the automatic in-site link has a word of its own.
const AUTOMATIC = 'automatic';
export const SITE_NAME_LIMIT = 120;

export interface SiteEditorProps {
  /** The site edited, or null for a new one. */
  readonly site: CaptureSite | null;
  readonly sites: SitesReply;
  readonly onClose: () => void;
}

/** "Add a capture site" and "Edit capture site": name, origins, where in-site reports go, what is captured. */
export function SiteEditorDialog({ site, sites, onClose }: SiteEditorProps) {
  const client = useBackendClient();
  const runner = useActionRunner();
  const [name, setName] = useState(site?.name ?? '');
  const [origins, setOrigins] = useState(site?.allowedOrigins.join('\n') ?? '');
  const [linkId, setLinkId] = useState(site?.linkId ?? AUTOMATIC);
  const [capture, setCapture] = useState<CaptureSwitches>(site?.capture ?? DEFAULT_CAPTURE);
  const listed = sites.links.some((link) => link.id === linkId);
  const linkOptions = [
    { value: AUTOMATIC, label: `${sites.inSiteName} (automatic)` },
    ...sites.links.map((link) => ({ value: link.id, label: link.name })),
    // A link no longer listed (deleted, or not the user's) stays as an option under its name.
    ...(linkId !== AUTOMATIC && !listed ? [{ value: linkId, label: site?.linkName ?? 'Another link' }] : []),
  ];
  const ready = name.trim() !== '' && split_origins(origins).length > 0;

  const save = async () => {
    const fields = { name: name.trim(), allowedOrigins: split_origins(origins), linkId: linkId === AUTOMATIC ? null : linkId, capture };
    const done =
      site === null
        ? await runner.run(() => client.mutation('captureSites:create', fields).then(() => true), 'Site added. Copy its install snippet next.', () => SAVE_FAILED)
        : await runner.run(() => client.mutation('captureSites:update', { siteId: site.id, ...fields, enabled: site.enabled }).then(() => true), 'Site saved', () => SAVE_FAILED);
    if (done === true) onClose();
  };

  return (
    <Dialog open onOpenChange={(open) => !open && !runner.busy && onClose()}>
      <DialogContent closeLabel="Close" className="max-h-[calc(100vh-48px)] w-130 overflow-y-auto">
        <DialogHeader>
          <DialogTitle>{site === null ? 'Add a capture site' : 'Edit capture site'}</DialogTitle>
          <DialogDescription>The snippet on this site attaches its logs to recordings made there.</DialogDescription>
        </DialogHeader>
        <form
          className="flex flex-col gap-4"
          onSubmit={(event) => {
            event.preventDefault();
            if (ready) void save();
          }}
        >
          <Field label="Name">
            <Input value={name} maxLength={SITE_NAME_LIMIT} autoFocus onChange={(event) => setName(event.target.value)} />
          </Field>
          <Field
            label="Allowed origins"
            hint="One per line: exact origins without a path, or https://*.example.com for its subdomains; http:// only for localhost. The snippet refuses to send anything from other sites."
          >
            <Textarea rows={3} value={origins} placeholder="https://app.example.com" onChange={(event) => setOrigins(event.target.value)} />
          </Field>
          <Field label="Send in-site reports to">
            <Select value={linkId} onValueChange={setLinkId} options={linkOptions} />
          </Field>
          <fieldset className="flex flex-col gap-3">
            <legend className="mb-2 text-sm font-medium text-fg">What to capture</legend>
            {CAPTURE_KINDS.map((kind) => (
              <Switch key={kind.key} label={kind.label} description={kind.help} checked={capture[kind.key]} onChange={(on) => setCapture((c) => ({ ...c, [kind.key]: on }))} />
            ))}
            {capture.bodies && (
              <p className="rounded-md bg-warning-soft px-3 py-2 text-xs text-warning-soft-fg">
                Bodies can include personal data shown or sent by the page. Turn them on only for sites where you need them.
              </p>
            )}
          </fieldset>
          <DialogFooter>
            <Button variant="outline" onClick={onClose} disabled={runner.busy}>
              Cancel
            </Button>
            <Button variant="primary" type="submit" disabled={!ready || runner.busy}>
              {site === null ? 'Add site' : 'Save'}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
