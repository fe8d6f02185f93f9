import { LoaderCircle, RefreshCw, RotateCw } from 'lucide-react';
import { useState } from 'react';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { toast } from '../../common/ui/toast';
import { SettingsHeading } from '../../common/ui/settings_section';
import { isUpdateBusy, updateSummaryText } from './update_status_model';
import { restartWithToast, useMinuteClock, useUpdateStatus } from './use_update_status';

/** The version, the update service's sentence, the release notes, and the two update buttons. */
export function AboutSection() {
  const hook = useUpdateStatus();
  const { status, check } = hook;
  const now = useMinuteClock();
  const [checking, setChecking] = useState(false);
  const busy = checking || isUpdateBusy(status);
  const canRestart = status.phase === 'ready' || status.phase === 'restart_held';

  const onCheck = async () => {
    setChecking(true);
    try {
      const answer = await check();
      if (answer.phase === 'up_to_date') toast.success('Vantorix is up to date');
    } catch (error) {
      toast.error(error_text(error));
    } finally {
      setChecking(false);
    }
  };

  return (
    <div data-about-section={status.phase} className="flex flex-col gap-4 pb-5">
      <SettingsHeading title="About Vantorix" />
      <div className="mx-5 flex flex-col gap-1 rounded-lg border border-line bg-surface-sunken px-4 py-3">
        <p className="text-sm font-medium text-fg">Version {status.currentVersion === '' ? '—' : status.currentVersion}</p>
        <p className="text-xs text-fg-subtle" data-update-summary="">
          {updateSummaryText(status, now)}
        </p>
      </div>
      {status.version !== null && status.notes !== null && (
        <div className="mx-5 flex flex-col gap-1.5 rounded-lg border border-line px-4 py-3">
          <p className="text-sm font-medium text-fg">What's new in {status.version}</p>
          <p className="text-sm whitespace-pre-line text-fg-muted">{status.notes}</p>
        </div>
      )}
      <div className="mx-5 flex items-center justify-end gap-2">
        {canRestart && (
          <Button variant="primary" size="sm" disabled={status.phase === 'restart_held'} onClick={() => void restartWithToast(hook)}>
            <RotateCw aria-hidden />
            Restart to update
          </Button>
        )}
        <Button
          variant="outline"
          size="sm"
          disabled={!status.enabled || status.phase === 'ready' || busy}
          onClick={() => void onCheck()}
        >
          {busy ? <LoaderCircle className="animate-spin" aria-hidden /> : <RefreshCw aria-hidden />}
          Check for updates
        </Button>
      </div>
      {status.enabled && (
        <p className="mx-5 text-xs text-fg-subtle">
          Updates download in the background and install when Vantorix restarts. A recording or capture is never interrupted.
        </p>
      )}
    </div>
  );
}
