import { Pause, Play, Square, Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { Spinner } from '../common/ui/spinner';
import { HudIconButton, HudPanel } from '../common/ui/hud';
import { elapsedText } from './recorder_bar_state';
import { type ControllerState, recordedMs } from './recording_controller';

const TICK_MS = 250;

export interface RecordingPillProps {
  readonly state: ControllerState;
  readonly message: string | null;
  readonly saving: boolean;
  readonly onDiscard: () => void;
  readonly onPauseResume: () => void;
  readonly onStop: () => void;
}

/** The bar while a recording runs: the time, and pause, stop and discard. */
export function RecordingPill({ state, message, saving, onDiscard, onPauseResume, onStop }: RecordingPillProps) {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(Date.now()), TICK_MS);
    return () => window.clearInterval(timer);
  }, []);
  const recording = state.kind === 'recording' ? state : null;
  const paused = recording !== null && recording.pausedAt !== null;
  return (
    <HudPanel data-recording-pill="" className="flex h-14 w-[284px] items-center gap-2 rounded-2xl pr-2 pl-4">
      {paused ? (
        <span title="Paused" className="size-2.5 shrink-0 rounded-full bg-hud-paused" />
      ) : (
        <span aria-hidden className="size-2.5 shrink-0 animate-record-pulse rounded-full bg-hud-record" />
      )}
      <span className="min-w-0 flex-1 truncate text-sm">
        {recording === null ? (
          <Spinner size="sm" label="Starting" className="text-hud-fg-muted" />
        ) : (
          <span data-elapsed="" className="font-mono text-base font-semibold tabular-nums">
            {elapsedText(recordedMs(recording, now))}
          </span>
        )}
        {saving ? (
          <span className="ml-2 text-xs text-hud-fg-muted">Saving MP4…</span>
        ) : (
          message !== null && <span className="ml-2 text-xs text-hud-record-fg">{message}</span>
        )}
      </span>
      <HudIconButton title="Discard recording" disabled={recording === null} onClick={onDiscard}>
        <Trash2 />
      </HudIconButton>
      <HudIconButton title={paused ? 'Resume' : 'Pause'} disabled={recording === null} onClick={onPauseResume}>
        {paused ? <Play /> : <Pause />}
      </HudIconButton>
      <HudIconButton
        title="Stop recording"
        disabled={recording === null}
        onClick={onStop}
        className="bg-hud-record text-white hover:bg-hud-record/85 hover:text-white"
      >
        <Square className="fill-current" />
      </HudIconButton>
    </HudPanel>
  );
}
