import { Replace } from 'lucide-react';
import { DraftInput } from '../../common/ui/draft_field';
import { Field } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { Slider } from '../../common/ui/slider';
import { Switch } from '../../common/ui/switch';
import { Button } from '../../common/ui/button';
import {
  bordered,
  cropped,
  DEFAULT_MEDIA_SHADOW,
  MEDIA_SPEEDS,
  media_kind_label,
  positioned,
  resized_media,
  trim_limit_ms,
  trimmed,
  with_speed,
} from '../../edit_model/overlays/media_objects';
import type { MediaPlacement } from '../../edit_model/overlays/media_placement';
import type { AnimationPhase, Crop, OverlayObject } from '../../edit_model/state/edit_state_types';
import { with_phase } from '../actions/text_look';
import { ColourField } from './colour_field';
import { DeleteButton } from './panel_buttons';
import { PanelSection } from './panel_frame';
import type { Selection } from '../shell/editor_document';
import { PhaseControls } from './phase_controls';
import { TimeFields } from './time_fields';

const POSITIONS: readonly { readonly value: MediaPlacement; readonly label: string }[] = [
  { value: 'center', label: 'Center' },
  { value: 'full', label: 'Full' },
  { value: 'pip-top-left', label: 'Top left' },
  { value: 'pip-top-right', label: 'Top right' },
  { value: 'pip-bottom-left', label: 'Bottom left' },
  { value: 'pip-bottom-right', label: 'Bottom right' },
];
const CROP_EDGES: readonly { readonly edge: keyof Crop; readonly label: string }[] = [
  { edge: 'top', label: 'Top' },
  { edge: 'bottom', label: 'Bottom' },
  { edge: 'left', label: 'Left' },
  { edge: 'right', label: 'Right' },
];
const MEDIA_ANIMATIONS = ['none', 'fade', 'slide', 'pop'] as const;
const percent = (value: number) => `${Math.round(value * 100)}%`;
const seconds = (ms: number) => (ms / 1000).toFixed(1);

export interface MediaInspectorProps {
  readonly object: OverlayObject;
  readonly durationMs: number;
  readonly frameAspect: number;
  readonly onChange: (object: OverlayObject) => void;
  readonly onDelete: () => void;
  readonly select: (selection: Selection | null) => void;
  /** Opens the media picker to show another item here; absent while the library's media is unavailable. */
  readonly onReplace?: (() => void) | undefined;
}

function TrimField({ label, ms, onCommit }: { readonly label: string; readonly ms: number; readonly onCommit: (ms: number) => void }) {
  return (
    <Field label={label}>
      <DraftInput
        inputMode="decimal"
        value={seconds(ms)}
        onCommit={(text) => {
          const value = Number(text.trim().replace(',', '.'));
          if (text.trim() !== '' && Number.isFinite(value)) onCommit(Math.round(value * 1000));
        }}
      />
    </Field>
  );
}

/** The selected picture, GIF or clip of the media library: where it shows, how it looks and plays. */
export function MediaInspector({ object, durationMs, frameAspect, onChange, onDelete, select, onReplace }: MediaInspectorProps) {
  const { title, noun } = media_kind_label(object.kind);
  const set = (patch: Partial<OverlayObject>) => onChange({ ...object, ...patch });
  const animate = (which: 'in' | 'out', phase: AnimationPhase | null) => {
    const { animation: _old, ...rest } = object;
    const animation = with_phase(object.animation, which, phase);
    onChange(animation === undefined ? rest : { ...rest, animation });
  };
  const playable = object.kind === 'gif' || object.kind === 'video';
  const limit = trim_limit_ms(object);
  const crop = object.crop ?? { top: 0, right: 0, bottom: 0, left: 0 };
  return (
    <div className="flex flex-col gap-4" data-media-inspector={object.kind}>
      <PanelSection>
        <div className="flex items-start justify-between gap-3">
          <div className="min-w-0">
            <h3 className="text-sm font-semibold text-fg">{title} from Media</h3>
            <p className="truncate text-xs text-fg-subtle">{object.name ?? ''}</p>
          </div>
          {onReplace !== undefined && (
            <Button size="xs" onClick={onReplace}>
              <Replace />
              Replace
            </Button>
          )}
        </div>
        <TimeFields range={object} durationMs={durationMs} onChange={(range) => set(range)} />
      </PanelSection>
      <PanelSection title="Position">
        <Segmented wrap label="Position" options={POSITIONS} value={null} onChange={(preset) => onChange(positioned(object, preset, frameAspect))} />
        <Slider label="Size" min={0.04} max={1} step={0.01} value={object.width} shown={percent(object.width)} onChange={(width) => set(resized_media(object, width))} />
        <Slider label="Horizontal" min={0} max={1} step={0.01} value={object.x} shown={percent(object.x)} onChange={(x) => set({ x })} />
        <Slider label="Vertical" min={0} max={1} step={0.01} value={object.y} shown={percent(object.y)} onChange={(y) => set({ y })} />
        <Slider label="Rotation" min={-180} max={180} step={1} value={object.rotation} shown={`${object.rotation}°`} onChange={(rotation) => set({ rotation })} />
        <Slider label="Opacity" min={0.05} max={1} step={0.01} value={object.opacity} shown={percent(object.opacity)} onChange={(opacity) => set({ opacity })} />
      </PanelSection>
      <PanelSection title="Look">
        <Slider label="Corners" min={0} max={0.5} step={0.01} value={object.cornerRadius ?? 0} shown={percent((object.cornerRadius ?? 0) / 0.5)} onChange={(cornerRadius) => set({ cornerRadius })} />
        <Slider label="Border" min={0} max={40} step={1} value={object.strokeWidth} shown={`${object.strokeWidth} px`} onChange={(width) => set(bordered(object, width))} />
        {object.strokeWidth > 0 && <ColourField label="Border colour" value={object.stroke} onChange={(stroke) => set({ stroke })} />}
        <Switch
          label="Shadow"
          checked={object.shadow !== undefined}
          onChange={(on) => {
            const { shadow: _old, ...rest } = object;
            onChange(on ? { ...rest, shadow: DEFAULT_MEDIA_SHADOW } : rest);
          }}
        />
        {object.shadow !== undefined && (
          <Slider
            label="Shadow softness"
            min={0}
            max={80}
            step={1}
            value={object.shadow.blur}
            shown={`${object.shadow.blur} px`}
            onChange={(blur) => set({ shadow: { ...(object.shadow ?? DEFAULT_MEDIA_SHADOW), blur } })}
          />
        )}
      </PanelSection>
      <PanelSection title="Crop">
        <div className="grid grid-cols-2 gap-x-4 gap-y-2.5">
          {CROP_EDGES.map(({ edge, label }) => (
            <Slider key={edge} label={label} min={0} max={0.45} step={0.01} value={crop[edge]} shown={percent(crop[edge])} onChange={(value) => onChange(cropped(object, edge, value))} />
          ))}
        </div>
      </PanelSection>
      <PanelSection title="Animation">
        <PhaseControls label="Entrance" types={MEDIA_ANIMATIONS} phase={object.animation?.in} onChange={(phase) => animate('in', phase)} />
        <PhaseControls label="Exit" types={MEDIA_ANIMATIONS} phase={object.animation?.out} onChange={(phase) => animate('out', phase)} />
      </PanelSection>
      {playable && (
        <PanelSection title="Playback">
          <div className="grid grid-cols-2 gap-3">
            <TrimField label="Trim in (s)" ms={object.trimStartMs ?? 0} onCommit={(ms) => onChange(trimmed(object, 'start', ms))} />
            <TrimField label="Trim out (s)" ms={object.trimEndMs ?? limit} onCommit={(ms) => onChange(trimmed(object, 'end', ms))} />
          </div>
          <Switch
            label="Loop"
            checked={object.loop === true}
            onChange={(on) => {
              const { loop: _old, ...rest } = object;
              onChange(on ? { ...rest, loop: true } : rest);
            }}
          />
          <div className="flex flex-col gap-1.5">
            <span className="text-xs font-medium text-fg-muted">Speed</span>
            <Segmented
              wrap
              label="Speed"
              options={MEDIA_SPEEDS.map((speed) => ({ value: String(speed), label: `${speed}×` }))}
              value={String(object.speed ?? 1)}
              onChange={(speed) => onChange(with_speed(object, Number(speed)))}
            />
          </div>
          {object.kind === 'video' && (
            <Switch
              label="Mute"
              checked={object.muted === true}
              onChange={(on) => {
                const { muted: _old, ...rest } = object;
                onChange(on ? { ...rest, muted: true } : rest);
              }}
            />
          )}
        </PanelSection>
      )}
      <DeleteButton label={`Delete ${noun}`} select={select} onDelete={onDelete} />
    </div>
  );
}
