import { useEffect, useRef } from 'react';
import { Segmented } from '../../common/ui/segmented';
import { Slider } from '../../common/ui/slider';
import { Switch } from '../../common/ui/switch';
import { changed_silence, length_text, silence_status, silence_values, type SilenceEvidence, type SilenceSettingsChange } from '../actions/camera_silence';
import type { TimeRange } from '../../edit_model/state/edit_state_types';
import { PanelSection } from './panel_frame';
import type { PanelProps } from './panel_props';
import type { EnvelopeState } from './use_recording_envelope';

export const NEEDS_CAPTIONS = 'Add captions to detect silence from the transcript';

export interface CameraSilencePanelProps extends PanelProps {
  /** The caption cues' times; empty without captions. */
  readonly cues: readonly TimeRange[];
  readonly envelope: EnvelopeState;
  readonly requestEnvelope: () => void;
}

/** "Hide camera during silence": the camera eases out in pauses found in the audio or the transcript. */
export function CameraSilencePanel({ document, durationMs, update, cues, envelope, requestEnvelope }: CameraSilencePanelProps) {
  const silence = document.editState.cameraSilence;
  const values = silence_values(silence);
  const hasCaptions = cues.length > 0;
  const transcript = silence?.source === 'transcript' && hasCaptions;
  const evidence = (source: 'audio' | 'transcript'): SilenceEvidence =>
    source === 'transcript' && hasCaptions ? { kind: 'cues', cues } : envelope.status === 'ready' ? { kind: 'envelope', envelope: envelope.envelope } : null;
  const change = (patch: SilenceSettingsChange) => {
    const source = patch.source ?? (transcript ? 'transcript' : 'audio');
    if ((patch.enabled ?? silence?.enabled) === true && source === 'audio') requestEnvelope();
    update((state) => ({ ...state, cameraSilence: changed_silence(state.cameraSilence, patch, durationMs, evidence) }));
  };
  // The ranges of settings stored while the envelope was read are filled in once it arrives.
  const wasReady = useRef(envelope.status === 'ready');
  useEffect(() => {
    const ready = envelope.status === 'ready';
    if (ready && !wasReady.current && silence?.enabled === true && !transcript) change({});
    wasReady.current = ready;
  });

  const failure = envelope.status === 'failed' && silence?.enabled === true && !transcript ? `${envelope.message}${hasCaptions ? ' Try detecting from the transcript.' : ''}` : null;
  return (
    <PanelSection title="Hide camera during silence">
      <p className="-mt-1 text-xs text-fg-subtle">The camera eases out when you stop talking and returns before you speak.</p>
      <Switch label="Hide camera during silence" checked={silence?.enabled === true} onChange={(enabled) => change({ enabled })} />
      {silence?.enabled === true && (
        <>
          <div className="flex flex-col gap-1.5">
            <span className="text-xs font-medium text-fg-muted">Detect silence from</span>
            <Segmented
              label="Detect silence from"
              options={[
                { value: 'audio', label: 'Audio level' },
                { value: 'transcript', label: 'Transcript', disabled: !hasCaptions, ...(hasCaptions ? {} : { title: NEEDS_CAPTIONS }) },
              ]}
              value={transcript ? 'transcript' : 'audio'}
              onChange={(source) => change({ source })}
            />
            {!hasCaptions && <p className="text-xs text-fg-subtle">{NEEDS_CAPTIONS}</p>}
          </div>
          {!transcript && (
            <Slider label="Silence below" min={-70} max={-15} step={1} value={values.thresholdDb} shown={`${values.thresholdDb} dB`} onChange={(thresholdDb) => change({ thresholdDb })} />
          )}
          <Slider label="Shortest pause" min={300} max={10_000} step={100} value={values.minSilenceMs} shown={length_text(values.minSilenceMs)} onChange={(minSilenceMs) => change({ minSilenceMs })} />
          <Slider label="Padding" min={0} max={2000} step={50} value={values.paddingMs} shown={length_text(values.paddingMs)} onChange={(paddingMs) => change({ paddingMs })} />
          <p className="text-xs text-fg-muted" data-silence-status>
            {failure ?? (envelope.status === 'loading' && !transcript ? " Reading the recording's audio…" : silence_status(silence))}
          </p>
        </>
      )}
      <p className="text-xs text-fg-subtle">Applies in Camera overlay and Camera cutout. Fullscreen camera and Split screen keep the camera.</p>
    </PanelSection>
  );
}
