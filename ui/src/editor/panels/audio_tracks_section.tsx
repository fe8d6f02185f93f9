import { Library, Mic, Music, Trash2, Waves } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '../../common/ui/button';
import { Slider } from '../../common/ui/slider';
import { Switch } from '../../common/ui/switch';
import { audio_tracks } from '../../edit_model/audio/audio_tracks';
import type { AudioClip, AudioRole, AudioTrack } from '../../edit_model/state/edit_state_types';
import { DraftInput } from '../../common/ui/draft_field';
import { Field } from '../../common/ui/field';
import { Select } from '../../common/ui/select';
import { MIN_CLIP_MS } from '../timeline/audio_clip_drag';
import { clock_text } from '../preview/time_text';
import type { AudioActions } from '../shell/use_audio_actions';
import { PanelSection } from './panel_frame';
import type { PanelProps } from './panel_props';
import { SoundEffectBrowser } from './sound_effect_browser';

const FADE_STEP_MS = 50;
/** The clip roles with what each does in the mix. */
export const ROLE_OPTIONS: readonly { readonly value: AudioRole; readonly label: string }[] = [
  { value: 'music', label: 'Music (ducked)' },
  { value: 'voiceover', label: 'Voiceover (ducks music)' },
  { value: 'sound_effect', label: 'Sound effect' },
];

/** "Audio tracks": adding tracks and sound effects, and the selected clip's settings. */
export interface AudioTracksSectionProps extends PanelProps {
  readonly actions: AudioActions;
  readonly browsing: boolean;
  readonly onBrowsingChange: (browsing: boolean) => void;
  /** Opens the library's Media for music and voiceovers; absent where it cannot be reached. */
  readonly onFromMedia?: (() => void) | undefined;
  /** Why music and voiceovers cannot be added from the library's Media, when they cannot. */
  readonly mediaUnavailable: string;
  readonly onRecordVoiceover: () => void;
  /** Ducking and loudness, under the buttons. */
  readonly mix: ReactNode;
}

export function AudioTracksSection({ document, selection, actions, browsing, onBrowsingChange: setBrowsing, onFromMedia, mediaUnavailable, onRecordVoiceover, mix }: AudioTracksSectionProps) {
  const tracks = audio_tracks(document.editState);
  const clip = selection?.kind === 'audio' ? (tracks.flatMap((track) => track.items).find((item) => item.id === selection.id) ?? null) : null;
  return (
    <PanelSection title="Audio tracks">
      <p className="-mt-1 text-xs text-fg-subtle">Music, sound effects and voiceover below the video. Drag clips along the timeline or between tracks.</p>
      <div className="flex flex-wrap gap-2">
        <Button size="sm" onClick={actions.addTrack}>
          <Music />
          Audio track
        </Button>
        <Button size="sm" variant={browsing ? 'primary' : 'outline'} aria-pressed={browsing} onClick={() => setBrowsing(!browsing)}>
          <Waves />
          Sound effects
        </Button>
        <Button size="sm" disabled={onFromMedia === undefined} onClick={onFromMedia} {...(onFromMedia === undefined ? { 'aria-describedby': 'audio-media-unavailable' } : {})} data-from-media>
          <Library />
          From Media
        </Button>
        <Button size="sm" onClick={onRecordVoiceover}>
          <Mic />
          Record voiceover
        </Button>
      </div>
      {onFromMedia === undefined && (
        <p id="audio-media-unavailable" className="text-xs text-fg-subtle">
          {mediaUnavailable}
        </p>
      )}
      {mix}
      {browsing && <SoundEffectBrowser onAdd={(effect) => actions.addSoundEffect(effect)} />}
      {clip !== null && <ClipInspector clip={clip} tracks={tracks} actions={actions} />}
    </PanelSection>
  );
}

function SecondsField({ label, ms, onCommit }: { readonly label: string; readonly ms: number; readonly onCommit: (ms: number) => void }) {
  return (
    <Field label={label}>
      <DraftInput
        inputMode="decimal"
        value={(ms / 1000).toFixed(2)}
        onCommit={(text) => {
          const value = Number(text.trim().replace(',', '.'));
          if (text.trim() !== '' && Number.isFinite(value)) onCommit(Math.round(value * 1000));
        }}
      />
    </Field>
  );
}

function ClipInspector({ clip, tracks, actions }: { readonly clip: AudioClip; readonly tracks: readonly AudioTrack[]; readonly actions: AudioActions }) {
  const length = clip.endMs - clip.startMs;
  const trackId = tracks.find((track) => track.items.some((item) => item.id === clip.id))?.id ?? '';
  const fadeLimit = Math.max(0, Math.floor(Math.min(5000, length / 2) / FADE_STEP_MS) * FADE_STEP_MS);
  const seconds = (ms: number) => `${(ms / 1000).toFixed(2)} s`;
  return (
    <div className="flex flex-col gap-2.5 rounded-md bg-surface-sunken p-3" data-audio-clip={clip.id}>
      <div className="flex items-center justify-between gap-2">
        <span className="truncate text-sm font-medium text-fg">{clip.name ?? 'Audio'}</span>
        <Button size="xs" variant="ghost" aria-label="Delete clip" onClick={() => actions.deleteClip(clip.id)}>
          <Trash2 />
        </Button>
      </div>
      <div className="grid grid-cols-2 gap-3">
        <Field label="Role">
          <Select aria-label="Role" options={ROLE_OPTIONS} value={clip.role ?? 'music'} onValueChange={(role) => actions.changeClip(clip.id, { role: role as AudioRole })} />
        </Field>
        <Field label="Track">
          <Select aria-label="Track" options={tracks.map((track) => ({ value: track.id, label: track.name }))} value={trackId} onValueChange={(next) => actions.changeClip(clip.id, { trackId: next })} />
        </Field>
        <SecondsField label="Start (s)" ms={clip.startMs} onCommit={(startMs) => actions.changeClip(clip.id, { startMs: Math.max(0, startMs), endMs: Math.max(0, startMs) + length })} />
        <SecondsField label="Length (s)" ms={length} onCommit={(ms) => actions.changeClip(clip.id, { endMs: clip.startMs + Math.max(MIN_CLIP_MS, ms) })} />
        <SecondsField label="Trim in (s)" ms={clip.trimStartMs ?? 0} onCommit={(trimStartMs) => actions.changeClip(clip.id, { trimStartMs: Math.max(0, trimStartMs) })} />
        <SecondsField
          label="Trim out (s)"
          ms={clip.trimEndMs ?? clip.mediaDurationMs ?? (clip.trimStartMs ?? 0) + length}
          onCommit={(trimEndMs) => actions.changeClip(clip.id, { trimEndMs })}
        />
      </div>
      <p className="text-xs text-fg-subtle">
        {`${clock_text(clip.startMs, true)}–${clock_text(clip.endMs, true)}`}
        {clip.mediaDurationMs !== undefined && ` · media ${seconds(clip.mediaDurationMs)}`}
      </p>
      <Switch label="Loop to fill the clip" checked={clip.loop === true} onChange={(loop) => actions.changeClip(clip.id, { loop: loop ? true : undefined })} />
      <Slider label="Volume" min={0} max={2} step={0.05} value={clip.volume ?? 1} shown={`${Math.round((clip.volume ?? 1) * 100)}%`} onChange={(volume) => actions.changeClip(clip.id, { volume })} />
      <Slider label="Fade in" min={0} max={fadeLimit} step={FADE_STEP_MS} value={Math.min(fadeLimit, clip.fadeInMs ?? 0)} shown={seconds(clip.fadeInMs ?? 0)} disabled={fadeLimit === 0} onChange={(fadeInMs) => actions.changeClip(clip.id, { fadeInMs })} />
      <Slider label="Fade out" min={0} max={fadeLimit} step={FADE_STEP_MS} value={Math.min(fadeLimit, clip.fadeOutMs ?? 0)} shown={seconds(clip.fadeOutMs ?? 0)} disabled={fadeLimit === 0} onChange={(fadeOutMs) => actions.changeClip(clip.id, { fadeOutMs })} />
    </div>
  );
}
