import { useEffect, useRef, useState } from 'react';
import { error_text } from '../../common/error_text';
import { Segmented } from '../../common/ui/segmented';
import { Slider } from '../../common/ui/slider';
import { Switch } from '../../common/ui/switch';
import { ducking_settings, set_ducking } from '../../edit_model/audio/audio_tracks';
import type { Ducking, TimeRange, WorkingEditState } from '../../edit_model/state/edit_state_types';
import type { TimedText } from '../../edit_model/transcript/transcript_view';
import { NO_WORD_TIMINGS, speech_from_audio, speech_from_words, with_voiceover_note } from './speech_detection';

export interface AudioMixSectionProps {
  readonly editState: WorkingEditState;
  readonly durationMs: number;
  readonly update: (change: (state: WorkingEditState) => WorkingEditState) => void;
  /** The transcript's timed words; null without word timings. */
  readonly words: readonly TimedText[] | null;
  /** The recording's file, for reading its speech from the audio level. */
  readonly recordingAddress: string;
}

type Detection = { readonly status: 'idle' } | { readonly status: 'reading' } | { readonly status: 'failed'; readonly message: string };
type SpeechSource = NonNullable<Ducking['source']>;

const SOURCES = (hasWords: boolean) =>
  [
    { value: 'transcript', label: 'Transcript', disabled: !hasWords, ...(hasWords ? {} : { title: NO_WORD_TIMINGS }) },
    { value: 'energy', label: 'Audio level' },
  ] as const;

function status_text(ducking: Ducking, detection: Detection): string {
  if (detection.status === 'reading') return "Reading the recording's audio…";
  if (detection.status === 'failed') return detection.message;
  if (ducking.recordingSpeech === false || (ducking.speech ?? []).length === 0) return 'Only voiceover clips lower the music.';
  const count = ducking.speech?.length ?? 0;
  return `${count} stretch${count === 1 ? '' : 'es'} of speech found.`;
}

/** Ducking music under speech and voiceovers, and the export's loudness. */
export function AudioMixSection({ editState, durationMs, update, words, recordingAddress }: AudioMixSectionProps) {
  const ducking = ducking_settings(editState);
  const [detection, setDetection] = useState<Detection>({ status: 'idle' });
  const alive = useRef(true);
  useEffect(
    () => () => {
      alive.current = false;
    },
    [],
  );
  const duck = (patch: Partial<Ducking>) => update((state) => set_ducking(state, patch, durationMs));
  const source: SpeechSource = ducking.source ?? (words !== null ? 'transcript' : 'energy');

  // Speech is found again when ducking comes on without it and whenever its source changes; a failure keeps the other settings.
  const detect = (from: SpeechSource) => {
    if (from === 'transcript') {
      if (words === null) return setDetection({ status: 'failed', message: with_voiceover_note(NO_WORD_TIMINGS) });
      setDetection({ status: 'idle' });
      return duck({ source: from, speech: speech_from_words(words, durationMs) });
    }
    setDetection({ status: 'reading' });
    speech_from_audio(recordingAddress, durationMs).then(
      (speech: TimeRange[]) => {
        if (!alive.current) return;
        setDetection({ status: 'idle' });
        duck({ source: from, speech });
      },
      (error: unknown) => alive.current && setDetection({ status: 'failed', message: with_voiceover_note(error_text(error, NO_WORD_TIMINGS)) }),
    );
  };

  return (
    <div className="flex flex-col gap-2.5 rounded-md border border-line p-3" data-audio-mix="">
      <Switch
        label="Duck music"
        description="Music lowers while the recording's speech or a voiceover plays."
        checked={ducking.enabled}
        onChange={(enabled) => {
          duck({ enabled });
          if (enabled && (ducking.speech ?? []).length === 0 && ducking.recordingSpeech !== false) detect(source);
        }}
      />
      {ducking.enabled && (
        <>
          <Slider label="Strength" min={0} max={1} step={0.05} value={ducking.strength} shown={`−${Math.round(ducking.strength * 100)}%`} onChange={(strength) => duck({ strength })} />
          <Slider label="Attack" min={0} max={1000} step={10} value={ducking.attackMs} shown={`${ducking.attackMs} ms`} onChange={(attackMs) => duck({ attackMs })} />
          <Slider label="Release" min={0} max={2000} step={10} value={ducking.releaseMs} shown={`${ducking.releaseMs} ms`} onChange={(releaseMs) => duck({ releaseMs })} />
          <Switch
            label="The recording's speech lowers music"
            checked={ducking.recordingSpeech !== false}
            onChange={(on) => {
              if (!on) return duck({ recordingSpeech: false });
              update((state) => {
                const { recordingSpeech: _off, ...rest } = ducking_settings(state);
                return set_ducking({ ...state, audioMix: { ...state.audioMix, ducking: rest } }, {}, durationMs);
              });
              if ((ducking.speech ?? []).length === 0) detect(source);
            }}
          />
          {ducking.recordingSpeech !== false && (
            <div className="flex flex-col gap-1.5">
              <span className="text-xs font-medium text-fg-muted">Speech from</span>
              <Segmented label="Speech from" options={SOURCES(words !== null)} value={source} onChange={(next) => detect(next)} />
            </div>
          )}
          <p className="text-xs text-fg-subtle" data-ducking-status={detection.status}>
            {status_text(ducking, detection)}
          </p>
        </>
      )}
      <Switch
        label="Normalise loudness on export (−16 LUFS)"
        checked={editState.audioMix?.normalize !== false}
        onChange={(on) =>
          update((state) => {
            const { normalize: _old, ...mix } = state.audioMix ?? {};
            const { audioMix: _mix, ...rest } = state;
            const next = on ? mix : { ...mix, normalize: false as const };
            return Object.keys(next).length === 0 ? rest : { ...rest, audioMix: next };
          })
        }
      />
    </div>
  );
}
