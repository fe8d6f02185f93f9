import { ExternalLink } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { fields } from '../../common/record_values';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { AdminCard } from './admin_card';
import { giphy_state } from './admin_model';

const GIPHY_DASHBOARD = 'https://developers.giphy.com/dashboard/';
const SAVE_FAILED = 'Could not save the GIPHY key.';

/**
 * "GIPHY": the installation's key for GIF search. The key typed here lives only in this field's
 * state until it is sent once; the page shows its last four characters, never the key.
 */
export function GiphySection({ answer }: { readonly answer: unknown }) {
  const client = useBackendClient();
  const { host } = useCloud();
  const runner = useActionRunner();
  const [key, setKey] = useState('');
  const saved = fields(answer)?.source === 'saved';
  const send = async (apiKey: string, success: string) => {
    const done = await runner.run(() => client.mutation('adminSettings:saveGiphy', { apiKey }).then(() => true), success, () => SAVE_FAILED);
    if (done === true) setKey('');
  };
  return (
    <AdminCard
      id="giphy"
      title="GIPHY"
      note="GIF search in the media picker, for everyone on this site. GIPHY requires searches to come from each person's browser, so signed-in people's browsers use this key; it is never shown on public pages."
    >
      <div className="flex items-center justify-between gap-3">
        <p className="text-sm text-fg" data-giphy-state>
          {giphy_state(answer)}
        </p>
        <Button size="sm" variant="ghost" onClick={() => void host.openUrl(GIPHY_DASHBOARD).catch(() => undefined)}>
          <ExternalLink />
          Get a GIPHY API key
        </Button>
      </div>
      <form
        className="flex items-end gap-2"
        onSubmit={(event) => {
          event.preventDefault();
          if (key.trim() !== '') void send(key.trim(), 'GIPHY key saved. GIF search is on.');
        }}
      >
        <Field label={saved ? 'Replace the key' : 'API key'} className="flex-1">
          <Input type="password" autoComplete="off" spellCheck={false} placeholder="Paste the key from GIPHY's dashboard" value={key} onChange={(event) => setKey(event.target.value)} />
        </Field>
        <Button type="submit" variant="primary" disabled={key.trim() === '' || runner.busy}>
          Save
        </Button>
        {saved && (
          <Button variant="outline" disabled={runner.busy} onClick={() => void send('', 'GIPHY key removed.')}>
            Remove key
          </Button>
        )}
      </form>
    </AdminCard>
  );
}
