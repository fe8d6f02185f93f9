import type { ReactNode } from 'react';
import { cn } from '../common/ui/cn';
import { MAX_SCRIPT_LENGTH, type SplitMode, wordCount } from '../edit_model/script/teleprompter_script';
import { NUMBER_BOUNDS, readingTimeText, type TeleprompterSettings } from './teleprompter_settings';

const PLACEHOLDER = `# Introduction
Welcome! Today I will show you how this works.

# The main part
Open the project and pick a template.
Every line scrolls past the marker as you speak.`;

function Choice<T extends string>({
  label,
  value,
  options,
  onChange,
}: {
  readonly label: string;
  readonly value: T;
  readonly options: readonly (readonly [T, string])[];
  readonly onChange: (value: T) => void;
}) {
  return (
    <div className="flex items-center justify-between gap-3">
      <span className="text-xs text-white/70">{label}</span>
      <div role="radiogroup" aria-label={label} className="flex rounded-md bg-white/8 p-0.5">
        {options.map(([option, text]) => (
          <button
            key={option}
            type="button"
            role="radio"
            aria-checked={value === option}
            onClick={() => onChange(option)}
            className={cn(
              'h-6 rounded-sm px-2 text-xs',
              value === option ? 'bg-white/20 font-semibold text-white' : 'text-white/65 hover:text-white',
            )}
          >
            {text}
          </button>
        ))}
      </div>
    </div>
  );
}

type SliderField = keyof typeof NUMBER_BOUNDS;

function Slider({
  label,
  field,
  settings,
  onChange,
  format,
}: {
  readonly label: string;
  readonly field: SliderField;
  readonly settings: TeleprompterSettings;
  readonly onChange: (change: Partial<TeleprompterSettings>) => void;
  readonly format: (value: number) => string;
}) {
  const bounds = NUMBER_BOUNDS[field];
  return (
    <label className="flex items-center gap-3">
      <span className="w-32 shrink-0 text-xs text-white/70">{label}</span>
      <input
        type="range"
        min={bounds.min}
        max={bounds.max}
        step={bounds.step}
        value={settings[field]}
        onChange={(event) => onChange({ [field]: Number(event.target.value) })}
        className="h-1 min-w-0 flex-1 accent-hud-accent"
      />
      <span className="w-24 shrink-0 text-right font-mono text-xs text-white/80 tabular-nums">{format(settings[field])}</span>
    </label>
  );
}

function Switch({ label, on, onChange }: { readonly label: string; readonly on: boolean; readonly onChange: (on: boolean) => void }) {
  return (
    <label className="flex items-center gap-2 text-xs text-white/80">
      <input type="checkbox" checked={on} onChange={(event) => onChange(event.target.checked)} className="accent-hud-accent" />
      {label}
    </label>
  );
}

function Section({ children }: { readonly children: ReactNode }) {
  return <div className="flex flex-col gap-2.5 rounded-lg bg-white/5 p-3">{children}</div>;
}

export interface EditorProps {
  readonly script: string;
  readonly onScript: (script: string) => void;
  readonly settings: TeleprompterSettings;
  readonly onSettings: (change: Partial<TeleprompterSettings>) => void;
}

/** The script field with the reader's settings, shown while no take runs. */
export function TeleprompterEditor({ script, onScript, settings, onSettings }: EditorProps) {
  const words = wordCount(script);
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3 overflow-y-auto bg-hud p-4 text-white">
      <label className="flex flex-col gap-1.5">
        <span className="text-xs font-semibold text-white/80">Teleprompter script</span>
        <textarea
          autoFocus
          rows={7}
          maxLength={MAX_SCRIPT_LENGTH}
          value={script}
          placeholder={PLACEHOLDER}
          onChange={(event) => onScript(event.target.value)}
          className="resize-none rounded-lg border border-white/10 bg-black/30 p-3 font-mono text-sm leading-5 text-white placeholder:text-white/30 focus:border-hud-accent focus:outline-none"
        />
      </label>
      <div className="flex items-start justify-between gap-4 text-xs text-white/55">
        <span>
          Start a line with <code className="rounded-xs bg-white/10 px-1 font-mono text-white/80">#</code> for a section
          heading. Leave a blank line between paragraphs.
        </span>
        <span data-word-count="" className="shrink-0 font-mono tabular-nums">
          {words} words · about {readingTimeText(words, settings.wordsPerMinute)} at {settings.wordsPerMinute} wpm
        </span>
      </div>
      <Section>
        <Choice
          label="Scrolling"
          value={settings.scrollMode}
          options={[
            ['auto', 'Auto-scroll'],
            ['manual', 'Manual'],
          ]}
          onChange={(scrollMode) => onSettings({ scrollMode })}
        />
        <Slider label="Speed" field="wordsPerMinute" settings={settings} onChange={onSettings} format={(v) => `${v} words/min`} />
        <Slider label="Text size" field="fontSize" settings={settings} onChange={onSettings} format={(v) => `${v}px`} />
        <Slider label="Line width" field="lineWidth" settings={settings} onChange={onSettings} format={(v) => `${v}%`} />
        <Slider label="Line spacing" field="lineHeight" settings={settings} onChange={onSettings} format={(v) => v.toFixed(2)} />
        <Slider label="Reading marker" field="markerPosition" settings={settings} onChange={onSettings} format={(v) => `${Math.round(v * 100)}% from top`} />
        <Slider label="Background opacity" field="opacity" settings={settings} onChange={onSettings} format={(v) => `${Math.round(v * 100)}%`} />
        <Choice
          label="Theme"
          value={settings.theme}
          options={[
            ['dark', 'Dark'],
            ['light', 'Light'],
            ['contrast', 'High contrast'],
          ]}
          onChange={(theme) => onSettings({ theme })}
        />
        <Choice
          label="Align"
          value={settings.align}
          options={[
            ['left', 'Left'],
            ['center', 'Center'],
          ]}
          onChange={(align) => onSettings({ align })}
        />
        <div className="flex gap-4">
          <Switch label="Focus" on={settings.focusMode} onChange={(focusMode) => onSettings({ focusMode })} />
          <Switch label="Mirror" on={settings.mirror} onChange={(mirror) => onSettings({ mirror })} />
          <Switch label="Flip" on={settings.flip} onChange={(flip) => onSettings({ flip })} />
        </div>
      </Section>
      <Section>
        <Choice<SplitMode>
          label="Checklist items"
          value={settings.splitMode}
          options={[
            ['auto', 'Auto'],
            ['headings', 'Headings'],
            ['paragraphs', 'Paragraphs'],
            ['lines', 'Lines'],
          ]}
          onChange={(splitMode) => onSettings({ splitMode })}
        />
      </Section>
      <p className="text-xs text-white/45">
        Scrolling starts when the recording starts and pauses with it. This window is never recorded. The script is saved
        with the recording, so the editor can add titles from it.
      </p>
    </div>
  );
}
