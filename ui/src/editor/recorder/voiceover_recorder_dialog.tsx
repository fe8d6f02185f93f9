import { Mic, RotateCcw, Settings, Square } from 'lucide-react';
import { useState } from 'react';
import { error_text } from '../../common/error_text';
import type { AudioItem } from '../../common/media/editor_media';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { toast } from '../../common/ui/toast';
import { clock_text } from '../preview/time_text';
import { MEDIA_UNAVAILABLE, SAVED_NOT_PLACED, TAKE_PLACED, take_file_name } from './take_rules';
import { type TakePlayer, useVoiceRecorder } from './use_voice_recorder';

export interface VoiceoverRecorderDialogProps {
  readonly open: boolean;
  readonly onOpenChange: (open: boolean) => void;
  readonly player: TakePlayer;
  /** Saves the take to Media; absent while the library's media is unavailable. */
  readonly saveRecording?: ((recording: Blob, durationMs: number, fileName: string) => Promise<AudioItem>) | undefined;
  /** Places a saved take as a voiceover clip where the take began; false when the edit refused it. */
  readonly place: (item: AudioItem, durationMs: number) => boolean;
  readonly desktop: boolean;
  readonly openMicrophoneSettings?: (() => void) | undefined;
}

const SAVE_FAILED = 'The take could not be saved to Media';

/** "Record a voiceover": a take of the microphone while the video plays, saved to Media and placed. */
export function VoiceoverRecorderDialog({ open, onOpenChange, ...props }: VoiceoverRecorderDialogProps) {
  return <Dialog open={open} onOpenChange={onOpenChange}>{open && <Recorder {...props} onClose={() => onOpenChange(false)} />}</Dialog>;
}

function Recorder({ player, saveRecording, place, desktop, openMicrophoneSettings, onClose }: Omit<VoiceoverRecorderDialogProps, 'open' | 'onOpenChange'> & { readonly onClose: () => void }) {
  const recorder = useVoiceRecorder(desktop, player);
  const { state } = recorder;
  const [saving, setSaving] = useState(false);
  const save = async () => {
    if (state.phase !== 'take') return;
    if (saveRecording === undefined) return void toast.error(MEDIA_UNAVAILABLE);
    setSaving(true);
    let item: AudioItem;
    try {
      item = await saveRecording(state.wav, state.durationMs, take_file_name(new Date()));
    } catch (error) {
      setSaving(false);
      return void toast.error(error_text(error, SAVE_FAILED));
    }
    setSaving(false);
    if (!place(item, state.durationMs)) return void toast.error(SAVED_NOT_PLACED);
    toast.success(TAKE_PLACED);
    onClose();
  };
  const busy = state.phase === 'opening' || state.phase === 'countdown' || state.phase === 'recording' || state.phase === 'finishing';
  return (
    <DialogContent data-voice-recorder={state.phase}>
      <DialogHeader>
        <DialogTitle>Record a voiceover</DialogTitle>
        <DialogDescription>Press Record. A 3-second countdown gives you time to get ready.</DialogDescription>
      </DialogHeader>
      <div className="flex min-h-36 flex-col items-center justify-center gap-3 rounded-lg bg-surface-sunken p-5">
        {state.phase === 'countdown' && (
          <span className="text-5xl font-semibold text-fg tabular-nums" aria-live="assertive">
            {state.seconds}
          </span>
        )}
        {state.phase === 'recording' && (
          <>
            <span className="flex items-center gap-2 text-sm font-medium text-danger">
              <span className="size-2.5 animate-pulse rounded-full bg-danger" aria-hidden />
              Recording {clock_text(state.elapsedMs)}
            </span>
            <div className="h-2 w-full max-w-64 overflow-hidden rounded-full bg-line" role="meter" aria-label="Microphone level" aria-valuemin={0} aria-valuemax={1} aria-valuenow={state.level}>
              <div className="h-full rounded-full bg-success-soft-fg transition-[width] duration-100" style={{ width: `${Math.round(Math.min(1, state.level * 4) * 100)}%` }} />
            </div>
          </>
        )}
        {state.phase === 'take' && (
          <>
            <span className="text-sm text-fg">Take: {clock_text(state.durationMs)}</span>
            <audio controls src={state.address} className="w-full" data-take="" />
          </>
        )}
        {state.phase === 'failed' && (
          <div className="flex flex-col items-center gap-2 text-center">
            <p className="text-sm text-danger" role="alert">
              {state.message}
            </p>
            {state.microphoneRefused && desktop && openMicrophoneSettings !== undefined && (
              <Button size="sm" onClick={openMicrophoneSettings}>
                <Settings />
                Open Microphone settings
              </Button>
            )}
          </div>
        )}
        {(state.phase === 'idle' || state.phase === 'opening' || state.phase === 'finishing') && (
          <Mic className="size-8 text-fg-subtle" aria-hidden />
        )}
      </div>
      <DialogFooter>
        {state.phase === 'recording' ? (
          <Button variant="danger" onClick={recorder.stop}>
            <Square />
            Stop
          </Button>
        ) : state.phase === 'take' ? (
          <>
            <Button onClick={recorder.retake} disabled={saving}>
              <RotateCcw />
              Retake
            </Button>
            <Button variant="primary" onClick={() => void save()} disabled={saving}>
              Save and place
            </Button>
          </>
        ) : (
          <Button variant="primary" onClick={recorder.record} disabled={busy}>
            <Mic />
            Record
          </Button>
        )}
      </DialogFooter>
    </DialogContent>
  );
}
