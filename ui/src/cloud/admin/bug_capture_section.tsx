import { Plus } from 'lucide-react';
import { useBackendClient } from '../../common/cloud/backend_scope';
import { useCloud } from '../../common/cloud/cloud_context';
import { useActionRunner } from '../../common/cloud/use_action_runner';
import { Button } from '../../common/ui/button';
import { Field } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { app_config } from '../../desktop/app_config';
import { AdminCard } from './admin_card';
import { bug_capture_lines, capture_site_options, NO_SITE, type BugCapture } from './admin_model';

const SAVE_FAILED = 'Could not save the bug capture settings.';

/** "Vantorix's own bug reports": the capture site behind this installation's Report a bug entry. */
export function BugCaptureSection({ capture }: { readonly capture: BugCapture }) {
  const client = useBackendClient();
  const { host } = useCloud();
  const runner = useActionRunner();
  const origin = host.publicOrigin ?? window.location.origin;
  const hostName = new URL(origin).host;
  const lines = bug_capture_lines(capture, app_config.captureSnippetKey, origin);
  const choose = (siteId: string) =>
    void runner.run(
      () => client.mutation('adminSettings:saveOwnCaptureSite', { siteId: siteId === NO_SITE ? null : siteId }),
      siteId === NO_SITE ? "Vantorix's own bug reports: no site chosen" : 'Report a bug uses that site now',
      () => SAVE_FAILED,
    );
  return (
    <AdminCard
      id="bug-capture"
      title="Vantorix's own bug reports"
      note="Adds Report a bug to the avatar menu on this site, with the page's console, network and click logs. Reports land in your library under Links → In-site bug reports."
    >
      <p className="text-sm text-fg" data-bug-capture-state>
        {lines.state}
      </p>
      {lines.warning !== null && <p className="rounded-md bg-warning-soft px-3 py-2 text-xs text-warning-soft-fg">{lines.warning}</p>}
      <div className="flex items-end gap-2">
        <Field label="Capture site" className="flex-1">
          <Select value={capture.own?.id ?? NO_SITE} onValueChange={choose} disabled={runner.busy} options={capture_site_options(capture, app_config.captureSnippetKey)} />
        </Field>
        <Button
          disabled={runner.busy}
          onClick={() => void runner.run(() => client.mutation('adminSettings:createOwnCaptureSite', { origin }), `Created a site for ${hostName}. Report a bug is on.`, () => SAVE_FAILED)}
        >
          <Plus />
          Create a site for {hostName}
        </Button>
      </div>
      <p className="text-xs text-fg-subtle">Sites come from the library you're in now. A new site uses {origin} and this library.</p>
    </AdminCard>
  );
}
