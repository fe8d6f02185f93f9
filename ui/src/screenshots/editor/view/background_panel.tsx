import { ImagePlus, Trash2 } from 'lucide-react';
import { type CSSProperties, type ReactNode, useRef, useState } from 'react';
import { css_linear_gradient } from '../../../common/frame_paint';
import { Select } from '../../../common/ui/select';
import { Button } from '../../../common/ui/button';
import { cn } from '../../../common/ui/cn';
import { Input } from '../../../common/ui/field';
import { Slider } from '../../../common/ui/slider';
import { Tooltip } from '../../../common/ui/tooltip';
import type { BackgroundPreset } from '../model/background_presets';
import type { Backdrop, BackgroundAspect, ScreenshotBackground } from '../model/document_types';
import { BACKGROUND_ASPECTS, GRADIENT_PRESETS, PLAIN_BACKGROUND_COLORS, WALLPAPERS } from '../model/vocabulary';

export type BackgroundControl = 'padding' | 'inset' | 'shadow' | 'radius';

export interface BackgroundPanelProps {
  readonly background: ScreenshotBackground | null;
  readonly presets: readonly BackgroundPreset[];
  readonly preview: string | null;
  readonly images: ReadonlyMap<string, string>;
  readonly onBackdrop: (backdrop: Backdrop | null) => void;
  readonly onControl: (control: BackgroundControl, value: number) => void;
  readonly onAutoBalance: (value: boolean) => void;
  readonly onAspect: (aspect: BackgroundAspect) => void;
  readonly onPreset: (preset: BackgroundPreset) => void;
  readonly onSavePreset: (name: string) => void;
  readonly onDeletePreset: (id: string) => void;
  readonly onAddImage: (file: File) => void;
}

const TINTS = [
  { tint: 'none', label: 'Blurred' },
  { tint: 'dark', label: 'Blurred, dark' },
  { tint: 'light', label: 'Blurred, light' },
] as const;

function same_backdrop(a: Backdrop | undefined, b: Backdrop): boolean {
  return a !== undefined && JSON.stringify(a) === JSON.stringify(b);
}

export function backdrop_css(backdrop: Backdrop, preview: string | null, images: ReadonlyMap<string, string>): CSSProperties {
  switch (backdrop.kind) {
    case 'color':
      return { background: backdrop.color };
    case 'gradient':
      return { background: css_linear_gradient(backdrop.colors, backdrop.angle) };
    case 'wallpaper': {
      const wallpaper = WALLPAPERS.find((candidate) => candidate.id === backdrop.id);
      if (!wallpaper) return {};
      const blobs = wallpaper.blobs.map((blob) => `radial-gradient(circle at ${blob.x * 100}% ${blob.y * 100}%, ${blob.color} 0%, transparent ${blob.r * 100}%)`);
      return { background: [...blobs, wallpaper.base].join(', ') };
    }
    case 'blurred': {
      const tint = backdrop.tint === 'dark' ? 'rgba(0,0,0,0.35)' : backdrop.tint === 'light' ? 'rgba(255,255,255,0.45)' : 'transparent';
      return preview === null
        ? { background: '#9ca3af' }
        : { backgroundImage: `linear-gradient(${tint}, ${tint}), url(${preview})`, backgroundSize: 'cover', filter: 'saturate(1.1)' };
    }
    case 'image': {
      const url = images.get(backdrop.imageId);
      return url === undefined ? { background: backdrop.color } : { backgroundImage: `url(${url})`, backgroundSize: 'cover', backgroundPosition: 'center' };
    }
  }
}

function Section({ title, children }: { readonly title: string; readonly children: ReactNode }) {
  return (
    <section className="flex flex-col gap-2">
      <h3 className="text-2xs font-semibold tracking-wide text-fg-subtle uppercase">{title}</h3>
      {children}
    </section>
  );
}

function Swatch({ label, style, chosen, onClick, children }: { readonly label: string; readonly style: CSSProperties; readonly chosen: boolean; readonly onClick: () => void; readonly children?: ReactNode }) {
  return (
    <Tooltip content={label}>
      <button
        type="button"
        aria-label={label}
        aria-pressed={chosen}
        onClick={onClick}
        className={cn('relative flex size-9 items-center justify-center overflow-hidden rounded-md border border-black/10', chosen && 'ring-2 ring-primary ring-offset-2 ring-offset-surface')}
        style={style}
      >
        {children}
      </button>
    </Tooltip>
  );
}

/** The background panel: presets, the backdrops and the frame's controls. */
export function BackgroundPanel(props: BackgroundPanelProps) {
  const current = props.background?.backdrop;
  const [naming, setNaming] = useState(false);
  const [name, setName] = useState('');
  const file = useRef<HTMLInputElement>(null);
  const off = props.background === null;
  const swatch = (label: string, backdrop: Backdrop) => (
    <Swatch key={label} label={label} style={backdrop_css(backdrop, props.preview, props.images)} chosen={same_backdrop(current, backdrop)} onClick={() => props.onBackdrop(backdrop)} />
  );
  return (
    <aside className="flex w-[244px] shrink-0 flex-col gap-5 overflow-y-auto border-r border-line bg-surface p-3" data-background-panel>
      <Section title="Presets">
        <Select
          aria-label="Presets"
          value=""
          placeholder={props.presets.length === 0 ? 'No presets yet' : 'Presets…'}
          disabled={props.presets.length === 0}
          options={props.presets.map((preset) => ({ value: preset.id, label: preset.label }))}
          onValueChange={(id) => {
            const preset = props.presets.find((candidate) => candidate.id === id);
            if (preset) props.onPreset(preset);
          }}
          className="h-8 px-2 text-xs"
        />
        {props.presets.slice(0, 6).map((preset) => (
          <div key={preset.id} className="flex items-center gap-2">
            <button type="button" onClick={() => props.onPreset(preset)} className="flex min-w-0 flex-1 items-center gap-2 rounded-sm px-1 py-0.5 text-left text-xs text-fg hover:bg-surface-hover">
              <span className="size-5 shrink-0 rounded-sm border border-black/10" style={backdrop_css(preset.background.backdrop, props.preview, props.images)} />
              <span className="truncate">{preset.label}</span>
            </button>
            <Tooltip content={`Delete ${preset.label}`}>
              <Button variant="ghost" size="icon-xs" aria-label={`Delete ${preset.label}`} onClick={() => props.onDeletePreset(preset.id)}>
                <Trash2 />
              </Button>
            </Tooltip>
          </div>
        ))}
        {!off && !naming && (
          <Button variant="outline" size="xs" onClick={() => setNaming(true)}>
            Save as preset
          </Button>
        )}
        {!off && naming && (
          <form
            className="flex gap-1.5"
            onSubmit={(event) => {
              event.preventDefault();
              props.onSavePreset(name);
              setNaming(false);
              setName('');
            }}
          >
            <Input aria-label="Preset name" placeholder="Preset name" value={name} onChange={(event) => setName(event.target.value)} className="h-7 text-xs" autoFocus />
            <Button type="submit" variant="primary" size="xs">
              Save
            </Button>
          </form>
        )}
      </Section>
      <Button variant={off ? 'secondary' : 'outline'} size="xs" aria-pressed={off} onClick={() => props.onBackdrop(null)}>
        None
      </Button>
      <Section title="Gradients">
        <div className="grid grid-cols-5 gap-2">{GRADIENT_PRESETS.map((preset) => swatch(preset.label, { kind: 'gradient', colors: preset.colors, angle: preset.angle }))}</div>
      </Section>
      <Section title="Wallpapers">
        <div className="grid grid-cols-5 gap-2">
          {WALLPAPERS.map((wallpaper) => swatch(wallpaper.label, { kind: 'wallpaper', id: wallpaper.id }))}
          {[...props.images.keys()].map((id) => swatch('Your image', { kind: 'image', imageId: id, color: '#18181b' }))}
          <Swatch label="Add an image" style={{}} chosen={false} onClick={() => file.current?.click()}>
            <ImagePlus className="size-4 text-fg-muted" />
          </Swatch>
          <input
            ref={file}
            type="file"
            accept="image/png,image/jpeg,image/webp"
            className="hidden"
            onChange={(event) => {
              const chosen = event.target.files?.[0];
              if (chosen) props.onAddImage(chosen);
              event.target.value = '';
            }}
          />
        </div>
      </Section>
      <Section title="Blurred">
        <div className="grid grid-cols-5 gap-2">{TINTS.map(({ tint, label }) => swatch(label, { kind: 'blurred', tint }))}</div>
      </Section>
      <Section title="Plain color">
        <div className="grid grid-cols-5 gap-2">
          {PLAIN_BACKGROUND_COLORS.map((colour) => swatch(colour, { kind: 'color', color: colour }))}
          <Tooltip content="Custom">
            <label className="relative size-9 cursor-pointer overflow-hidden rounded-md border border-black/10 bg-[conic-gradient(#ef4444,#facc15,#22c55e,#0ea5e9,#a855f7,#ef4444)]">
              <input type="color" aria-label="Custom" className="absolute inset-0 cursor-pointer opacity-0" onChange={(event) => props.onBackdrop({ kind: 'color', color: event.target.value.toLowerCase() })} />
            </label>
          </Tooltip>
        </div>
      </Section>
      <div className={cn('flex flex-col gap-3', off && 'pointer-events-none opacity-50')} aria-disabled={off}>
        <Slider label="Padding" min={0} max={0.5} step={0.005} value={props.background?.padding ?? 0.12} shown={`${Math.round((props.background?.padding ?? 0.12) * 100)}%`} disabled={off} onChange={(value) => props.onControl('padding', value)} />
        <Slider label="Inset" min={0} max={0.25} step={0.005} value={props.background?.inset ?? 0} shown={`${Math.round((props.background?.inset ?? 0) * 100)}%`} disabled={off} onChange={(value) => props.onControl('inset', value)} />
        <label className="flex items-center gap-2 text-xs font-medium text-fg-muted">
          <input type="checkbox" disabled={off} checked={props.background?.autoBalance ?? false} onChange={(event) => props.onAutoBalance(event.target.checked)} className="size-3.5 accent-primary" />
          Auto-balance
        </label>
        <Slider label="Shadow" min={0} max={1} step={0.01} value={props.background?.shadow ?? 0.6} shown={`${Math.round((props.background?.shadow ?? 0.6) * 100)}%`} disabled={off} onChange={(value) => props.onControl('shadow', value)} />
        <Slider label="Corners" min={0} max={80} step={1} value={props.background?.radius ?? 18} shown={String(Math.round(props.background?.radius ?? 18))} disabled={off} onChange={(value) => props.onControl('radius', value)} />
        <label className="flex flex-col gap-1.5 text-xs font-medium text-fg-muted">
          Aspect ratio
          <Select
            aria-label="Aspect ratio"
            disabled={off}
            value={props.background?.aspect ?? 'auto'}
            options={BACKGROUND_ASPECTS.map((choice) => ({ value: choice.id, label: choice.label }))}
            onValueChange={(value) => props.onAspect(value as BackgroundAspect)}
            className="h-8 px-2 text-xs"
          />
        </label>
      </div>
    </aside>
  );
}
