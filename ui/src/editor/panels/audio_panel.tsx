import { RotateCcw } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '../../common/ui/button';
import { Slider } from '../../common/ui/slider';
import { Switch } from '../../common/ui/switch';
import type { EditTimelineMap } from '../../edit_model/tracks/edit_timeline';
import { PanelFrame, PanelSection } from './panel_frame';
import type { PanelProps } from './panel_props';

const FADE_LIMIT_MS = 10_000;

/** The recording's own sound: on or off, its level and its fades. */
export function AudioPanel({ document, update, map, tracks }: PanelProps & { readonly map: EditTimelineMap; readonly tracks: ReactNode }) {
  const { audio } = document.editState;
  const set = (patch: Partial<typeof audio>) => update((state) => ({ ...state, audio: { ...state.audio, ...patch } }));
  const longest = Math.min(FADE_LIMIT_MS, map.durationMs);
  const fadesOff = audio.muted || longest <= 0;
  return (
    <PanelFrame title="Audio" description="Adjust the mixed recording audio. Microphone and system sound are one master track.">
      <PanelSection>
        <Switch label="Include audio" checked={!audio.muted} onChange={(on) => set({ muted: !on })} />
        <Slider label="Master level" min={0} max={1} step={0.01} value={audio.gain} shown={`${Math.round(audio.gain * 100)}%`} disabled={audio.muted} onChange={(gain) => set({ gain })} />
        <Slider label="Fade in" min={0} max={longest} step={100} value={audio.fadeInMs} shown={`${(audio.fadeInMs / 1000).toFixed(1)} s`} disabled={fadesOff} onChange={(fadeInMs) => set({ fadeInMs })} />
        <Slider label="Fade out" min={0} max={longest} step={100} value={audio.fadeOutMs} shown={`${(audio.fadeOutMs / 1000).toFixed(1)} s`} disabled={fadesOff} onChange={(fadeOutMs) => set({ fadeOutMs })} />
        <p className="text-xs text-fg-subtle">Fades follow the edited timeline: they start at the first kept moment and end at the last.</p>
      </PanelSection>
      <Button size="sm" onClick={() => set({ muted: false, gain: 1, fadeInMs: 0, fadeOutMs: 0 })}>
        <RotateCcw />
        Reset audio
      </Button>
      {tracks}
    </PanelFrame>
  );
}
