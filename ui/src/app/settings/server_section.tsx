import { useState } from 'react';
import type { CloudSettings } from '../../common/cloud/cloud_settings';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { Switch } from '../../common/ui/switch';
import { SettingsHeading } from '../../common/ui/settings_section';

export interface ServerSectionProps {
  /** Null until the core answered; the section then shows its spinner. */
  readonly settings: CloudSettings | null;
  readonly saving: boolean;
  readonly onSave: (settings: CloudSettings) => void;
  readonly onOrganizations: (on: boolean) => void;
}

/** The web application and backend addresses, and the organisations switch that saves at once. */
export function ServerSection({ settings, saving, onSave, onOrganizations }: ServerSectionProps) {
  return (
    <div className="flex flex-col pb-5">
      <SettingsHeading title="Server" />
      {settings === null ? (
        <div className="flex justify-center py-8 text-fg-subtle">
          <Spinner label="Loading the connection settings" />
        </div>
      ) : (
        <ServerForm key={`${settings.webUrl} ${settings.convexUrl}`} settings={settings} saving={saving} onSave={onSave} onOrganizations={onOrganizations} />
      )}
    </div>
  );
}

function ServerForm({ settings, saving, onSave, onOrganizations }: ServerSectionProps & { readonly settings: CloudSettings }) {
  const [webUrl, setWebUrl] = useState(settings.webUrl);
  const [convexUrl, setConvexUrl] = useState(settings.convexUrl);
  return (
    <form
      className="mx-5 flex flex-col gap-4"
      onSubmit={(event) => {
        event.preventDefault();
        onSave({ ...settings, webUrl, convexUrl });
      }}
    >
      <Field label="Vantorix web address">
        <Input value={webUrl} onChange={(event) => setWebUrl(event.target.value)} spellCheck={false} />
      </Field>
      <Field label="Convex deployment URL" hint="Must be the deployment that web address uses. Changing the web address signs you out.">
        <Input value={convexUrl} onChange={(event) => setConvexUrl(event.target.value)} spellCheck={false} />
      </Field>
      <div className="rounded-lg border border-line px-4 py-3" data-organizations-switch="">
        <Switch
          label="Organizations"
          description="Switch between your Personal account and your Vantorix organizations. Needs organizations turned on for the site."
          checked={settings.organizations}
          onChange={onOrganizations}
        />
      </div>
      <div className="flex justify-end">
        <Button type="submit" variant="primary" size="sm" disabled={saving}>
          {saving && <Spinner size="sm" />}
          Save
        </Button>
      </div>
    </form>
  );
}
