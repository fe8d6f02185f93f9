import { Bookmark, ImageUp, Trash2 } from 'lucide-react';
import { useRef, useState } from 'react';
import { css_linear_gradient } from '../../common/frame_paint';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { Slider } from '../../common/ui/slider';
import { Swatches } from '../../common/ui/swatches';
import { Switch } from '../../common/ui/switch';
import { toast } from '../../common/ui/toast';
import { new_item_id } from '../actions/new_items';
import { MAX_PRESET_LABEL, PRESETS_REFUSED, save_frame_preset } from '../../edit_model/look/frame_presets';
import { BUILTIN_FRAME_STYLES, FRAME_GRADIENTS, FRAME_SWATCHES, frame_background_css } from '../../edit_model/look/frame_style';
import type { FrameBackground, FrameStyle } from '../../edit_model/state/edit_state_types';
import { ColourField } from './colour_field';
import { GraphicFileInput } from './graphic_file_input';
import { PanelFrame, PanelSection } from './panel_frame';
import type { PanelProps } from './panel_props';
import { useFramePresets } from './use_frame_presets';

const DEFAULT_STYLE = BUILTIN_FRAME_STYLES[0]!.style;
const FIRST_GRADIENT = FRAME_GRADIENTS[0]!;

const BACKGROUND_KINDS = [
  { value: 'color', label: 'Color' },
  { value: 'gradient', label: 'Gradient' },
] as const;
const WITH_IMAGE = [...BACKGROUND_KINDS, { value: 'image', label: 'Image' }] as const;

/** The plain colour a background shows as, and while an image loads. */
const colour_of = (background: FrameBackground) => (background.kind === 'gradient' ? (background.colors[0] ?? '#ffffff') : background.color);

/** "Background & frame": the frame style of this video, ready-made and saved presets, and saving one. */
export function StylePanel({ document, update, onUploadBackground }: PanelProps & { readonly onUploadBackground?: ((file: File) => Promise<string | null>) | undefined }) {
  const chooser = useRef<HTMLInputElement>(null);
  const style = document.editState.frameStyle;
  const { presets, store } = useFramePresets();
  const [name, setName] = useState('');
  const setStyle = (next: FrameStyle | undefined) =>
    update((state) => {
      const { frameStyle: _old, ...rest } = state;
      return next === undefined ? rest : { ...rest, frameStyle: next };
    });
  const patch = (change: Partial<FrameStyle>) => style !== undefined && setStyle({ ...style, ...change });
  const savePreset = () => {
    if (style === undefined) return;
    const saved = save_frame_preset(presets, name, style, Date.now(), new_item_id('preset'));
    if (!saved.ok) return void toast.error(saved.message);
    if (!store(saved.presets)) return void toast.error(PRESETS_REFUSED);
    setName('');
    toast.success(saved.message);
  };
  const removePreset = (id: string) => {
    if (!store(presets.filter((preset) => preset.id !== id))) toast.error(PRESETS_REFUSED);
  };

  return (
    <PanelFrame title="Background & frame" description="Put the recording on a background with padding, rounded corners and a shadow.">
      <Switch
        label="Frame style"
        description={style !== undefined ? 'On for this video' : 'Off: the recording fills a black frame'}
        checked={style !== undefined}
        onChange={(on) => setStyle(on ? DEFAULT_STYLE : undefined)}
      />
      <PanelSection title="Presets">
        <div className="grid grid-cols-2 gap-2" data-frame-presets>
          {[...BUILTIN_FRAME_STYLES, ...presets].map((preset) => (
            <div key={preset.id} className="group relative">
              <button
                type="button"
                onClick={() => setStyle(preset.style)}
                className="flex w-full flex-col gap-1.5 rounded-md border border-line p-1.5 text-left transition-colors hover:border-line-strong"
                aria-label={`Apply ${preset.label}`}
              >
                <span className="flex h-12 items-center justify-center rounded-sm" style={{ background: frame_background_css(preset.style.background) }}>
                  <span className="h-6 w-10 bg-white/90" style={{ borderRadius: Math.min(8, preset.style.radius / 3) }} />
                </span>
                <span className="truncate px-0.5 text-xs font-medium text-fg">{preset.label}</span>
              </button>
              {!preset.id.startsWith('builtin-') && (
                <button
                  type="button"
                  aria-label={`Delete preset ${preset.label}`}
                  onClick={() => removePreset(preset.id)}
                  className="absolute top-2.5 right-2.5 hidden rounded-sm bg-surface/90 p-1 text-fg-muted group-hover:block hover:text-danger [&_svg]:size-3.5"
                >
                  <Trash2 />
                </button>
              )}
            </div>
          ))}
        </div>
      </PanelSection>
      {style !== undefined && (
        <>
          <PanelSection title="Background">
            <Segmented
              label="Background"
              options={onUploadBackground === undefined ? BACKGROUND_KINDS : WITH_IMAGE}
              value={style.background.kind}
              onChange={(kind) => {
                if (kind === 'image') return chooser.current?.click();
                patch({ background: kind === 'gradient' ? { kind, colors: FIRST_GRADIENT.colors, angle: FIRST_GRADIENT.angle } : { kind, color: colour_of(style.background) } });
              }}
            />
            {onUploadBackground !== undefined && (
              <GraphicFileInput
                chooser={chooser}
                aria-label="Background image file"
                onFile={(file) =>
                  void onUploadBackground(file).then((assetId) => assetId !== null && patch({ background: { kind: 'image', assetId, color: colour_of(style.background) } }))
                }
                data-background-chooser
              />
            )}
            {style.background.kind === 'image' ? (
              <>
                <Button size="sm" className="self-start" onClick={() => chooser.current?.click()} disabled={onUploadBackground === undefined}>
                  <ImageUp />
                  Replace image
                </Button>
                <ColourField label="Shown while the image loads" value={style.background.color} onChange={(color) => style.background.kind === 'image' && patch({ background: { ...style.background, color } })} />
              </>
            ) : style.background.kind === 'gradient' ? (
              <GradientControls background={style.background} onChange={(background) => patch({ background })} />
            ) : (
              <>
                <ColourField label="Color" value={style.background.color} onChange={(color) => patch({ background: { kind: 'color', color } })} />
                <Swatches label="Swatches" colours={FRAME_SWATCHES} value={style.background.color} onChange={(color) => patch({ background: { kind: 'color', color } })} />
              </>
            )}
          </PanelSection>
          <PanelSection title="Frame">
            <Slider label="Padding" min={0} max={0.25} step={0.005} value={style.padding} shown={`${(style.padding * 100).toFixed(1)}%`} onChange={(padding) => patch({ padding })} />
            <Slider label="Corner radius" min={0} max={80} step={1} value={style.radius} shown={`${style.radius} px`} onChange={(radius) => patch({ radius })} />
            <Slider label="Shadow" min={0} max={1} step={0.05} value={style.shadow} shown={style.shadow === 0 ? 'Off' : `${Math.round(style.shadow * 100)}%`} onChange={(shadow) => patch({ shadow })} />
          </PanelSection>
          <PanelSection title="Save as preset">
            <form
              className="flex items-end gap-2"
              onSubmit={(event) => {
                event.preventDefault();
                savePreset();
              }}
            >
              <Field label="Preset name" className="min-w-0 flex-1">
                <Input value={name} maxLength={MAX_PRESET_LABEL} placeholder="My brand" onChange={(event) => setName(event.target.value)} />
              </Field>
              <Button type="submit" size="sm">
                <Bookmark />
                Save as preset
              </Button>
            </form>
          </PanelSection>
        </>
      )}
      <p className="text-xs text-fg-subtle">Presets are kept in this browser and work on every video.</p>
    </PanelFrame>
  );
}

function GradientControls({ background, onChange }: { readonly background: Extract<FrameBackground, { kind: 'gradient' }>; readonly onChange: (background: FrameBackground) => void }) {
  const current = FRAME_GRADIENTS.find((gradient) => gradient.colors.join() === background.colors.join()) ?? null;
  return (
    <>
      <div className="flex flex-wrap gap-2" role="radiogroup" aria-label="Gradients">
        {FRAME_GRADIENTS.map((gradient) => (
          <button
            key={gradient.id}
            type="button"
            role="radio"
            aria-checked={gradient === current}
            aria-label={gradient.label}
            title={gradient.label}
            onClick={() => onChange({ kind: 'gradient', colors: gradient.colors, angle: gradient.angle })}
            className={`size-7 rounded-full border border-line-strong ${gradient === current ? 'ring-2 ring-primary ring-offset-2 ring-offset-surface' : ''}`}
            style={{ background: css_linear_gradient(gradient.colors, gradient.angle) }}
          />
        ))}
      </div>
      {background.colors.map((colour, index) => (
        <ColourField
          key={index}
          label={`Stop ${index + 1}`}
          value={colour}
          onChange={(next) => onChange({ ...background, colors: background.colors.map((old, at) => (at === index ? next : old)) })}
        />
      ))}
      <Slider label="Angle" min={0} max={359} step={1} value={background.angle} shown={`${background.angle}°`} onChange={(angle) => onChange({ ...background, angle })} />
    </>
  );
}
