import { formatTimeAgo } from '../../common/format_time_ago';

export type UpdatePhase = 'idle' | 'checking' | 'up_to_date' | 'downloading' | 'ready' | 'restart_held' | 'installing' | 'error';

/** What the core says of its update service. */
export interface UpdateStatus {
  readonly enabled: boolean;
  readonly offReason: 'debug_build' | 'not_configured' | null;
  readonly currentVersion: string;
  readonly phase: UpdatePhase;
  readonly version: string | null;
  readonly notes: string | null;
  readonly date: string | null;
  readonly progress: number | null;
  readonly error: string | null;
  readonly lastCheckedAt: number | null;
}

/** Until the core answers: updates shown as off. */
export const DEFAULT_UPDATE_STATUS: UpdateStatus = {
  enabled: false,
  offReason: 'not_configured',
  currentVersion: '',
  phase: 'idle',
  version: null,
  notes: null,
  date: null,
  progress: null,
  error: null,
  lastCheckedAt: null,
};

const PHASES: readonly UpdatePhase[] = ['idle', 'checking', 'up_to_date', 'downloading', 'ready', 'restart_held', 'installing', 'error'];

function textOrNull(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

function numberOrNull(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

/** A status of the core's reply or event, or null when it is not one. */
export function readUpdateStatus(value: unknown): UpdateStatus | null {
  if (typeof value !== 'object' || value === null) return null;
  const record = value as Record<string, unknown>;
  const phase = PHASES.find((known) => known === record.phase);
  if (typeof record.enabled !== 'boolean' || phase === undefined) return null;
  const offReason = record.offReason === 'debug_build' || record.offReason === 'not_configured' ? record.offReason : null;
  return {
    enabled: record.enabled,
    offReason,
    currentVersion: textOrNull(record.currentVersion) ?? '',
    phase,
    version: textOrNull(record.version),
    notes: textOrNull(record.notes),
    date: textOrNull(record.date),
    progress: numberOrNull(record.progress),
    error: textOrNull(record.error),
    lastCheckedAt: numberOrNull(record.lastCheckedAt),
  };
}

export interface UpdateBannerModel {
  readonly text: string;
  readonly action: 'restart' | null;
}

/** The strip above every screen that announces a downloaded update; null when there is none. */
export function updateBannerModel(status: UpdateStatus): UpdateBannerModel | null {
  if (!status.enabled || status.version === null) return null;
  switch (status.phase) {
    case 'ready':
      return { text: `Update available: version ${status.version}.`, action: 'restart' };
    case 'restart_held':
      return { text: `Vantorix will restart to update to version ${status.version} when the capture finishes.`, action: null };
    case 'installing':
      return { text: `Installing version ${status.version}…`, action: null };
    default:
      return null;
  }
}

/** Whether the core is working on an update (the check button then waits). */
export function isUpdateBusy(status: UpdateStatus): boolean {
  return status.phase === 'checking' || status.phase === 'downloading' || status.phase === 'installing';
}

/** The About section's one sentence on the update service, at `now` (Unix ms). */
export function updateSummaryText(status: UpdateStatus, now: number): string {
  if (!status.enabled) {
    return status.offReason === 'debug_build' ? "Development builds don't update themselves." : 'Automatic updates are off in this build.';
  }
  const version = status.version ?? '';
  switch (status.phase) {
    case 'checking':
      return 'Checking for updates…';
    case 'downloading':
      return status.progress === null
        ? `Downloading version ${version}…`
        : `Downloading version ${version} (${Math.round(status.progress * 100)}%)…`;
    case 'ready':
      return `Version ${version} is ready. Restart Vantorix to update.`;
    case 'restart_held':
      return `Version ${version} installs when the capture finishes.`;
    case 'installing':
      return `Installing version ${version}…`;
    case 'error':
      return status.error ?? "Couldn't check for updates.";
    case 'up_to_date': {
      const ago = formatTimeAgo(status.lastCheckedAt, now);
      return ago === null ? 'Vantorix is up to date.' : `Vantorix is up to date. Checked ${ago}.`;
    }
    default:
      return 'Vantorix checks for updates when it opens and every few hours.';
  }
}
