import { RefreshCw } from 'lucide-react';
import { useState } from 'react';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { Segmented } from '../../common/ui/segmented';
import { draw_title } from '../../render/titles/title_draw';
import { cover_picture } from '../../render/titles/title_pieces';
import { new_item_id, new_title, playhead_bounds, UNTITLED_VIDEO, with_placed_item } from '../actions/new_items';
import { auto_title_theme } from '../../edit_model/look/auto_title_theme';
import type { TextOverlay, TitleLayout, TitleThemeChoice, TitleThemeId } from '../../edit_model/state/edit_state_types';
import { theme_colors } from '../../edit_model/look/theme_colors';
import { choose_theme_for } from '../../edit_model/look/title_theme_choice';
import { MAX_SUBTITLE_CHARS, title_theme, TITLE_THEMES } from '../../edit_model/look/title_themes';
import { clock_text } from '../preview/time_text';
import { PanelSection } from './panel_frame';
import { ThemeTile } from './theme_tile';
import { type PanelProps, replace_item, selected_item, show_new_item } from './panel_props';
import type { PlayheadFrame } from './playhead_frame';
import { usePlayheadFrame } from './use_playhead_frame';

const MAX_TITLE_CHARS = 280;
const LAYOUTS: readonly { value: TitleLayout; label: string }[] = [
  { value: 'card', label: 'Title card' },
  { value: 'lower-third', label: 'Lower third' },
];

interface TitleTileProps {
  readonly theme: TitleThemeId;
  readonly label: string;
  readonly title: string;
  readonly subtitle: string;
  readonly accent: string;
  readonly layout: TitleLayout;
  readonly frame: PlayheadFrame;
  readonly selected: boolean;
  readonly onChoose: () => void;
}

/** A theme's title as it shows over the playhead frame. */
function TitleTile({ theme, label, title, subtitle, accent, layout, frame, selected, onChoose }: TitleTileProps) {
  return (
    <ThemeTile
      kind="title"
      theme={theme}
      label={label}
      selected={selected}
      onChoose={onChoose}
      drawKey={[theme, layout, title, subtitle, accent, frame.readAt].join('\n')}
      draw={(context, width, height) => {
        context.fillStyle = '#1f2937';
        context.fillRect(0, 0, width, height);
        cover_picture(context, frame.picture, { x: 0, y: 0, width, height });
        draw_title(context, { theme, layout, title, subtitle: subtitle === '' ? undefined : subtitle, accent }, width, height);
      }}
    />
  );
}

/** "Title templates": styled title cards and lower thirds, added at the playhead or applied to the selected text. */
export interface TitleTemplatesProps extends PanelProps {
  readonly videoTitle: string;
  readonly accent: string;
  /** The preview's video element, for the playhead frame behind the previews and Auto's pick. */
  readonly video: () => HTMLVideoElement | null;
}

export function TitleTemplatesPanel({ document, durationMs, selection, update, select, seek, playheadMs, videoTitle, accent, video }: TitleTemplatesProps) {
  const state = document.editState;
  const selected = selected_item(state.textOverlays, selection, 'text');
  const template = selected?.template;
  const [layout, setLayout] = useState<TitleLayout>('card');
  const [typed, setTyped] = useState('');
  const [subtitle, setSubtitle] = useState('');
  const { frame, reading, readFrame } = usePlayheadFrame(video);
  const shownTitle = selected?.text ?? (typed.trim() || videoTitle.trim() || UNTITLED_VIDEO);
  const choice: TitleThemeChoice = template?.theme ?? state.titleThemes?.title ?? 'auto';
  const resolve = (theme: TitleThemeChoice): TitleThemeId => (theme === 'auto' ? auto_title_theme(shownTitle, frame?.statistics) : theme);
  const currentLayout = template?.layout ?? layout;
  const setText = (patch: Partial<TextOverlay>) => selected !== null && update((current) => ({ ...current, textOverlays: replace_item(current.textOverlays, selected.id, patch) }));

  const choose = (theme: TitleThemeChoice) => {
    const resolved = resolve(theme);
    update((current) => {
      const themes = choose_theme_for(current.titleThemes, 'title', theme);
      if (selected === null) return { ...current, titleThemes: themes };
      const next = { theme: resolved, layout: currentLayout, accent: template?.accent ?? accent, ...(subtitle.trim() !== '' ? { subtitle: subtitle.trim() } : template?.subtitle !== undefined ? { subtitle: template.subtitle } : {}) };
      return { ...current, titleThemes: themes, textOverlays: replace_item(current.textOverlays, selected.id, { template: next }) };
    });
  };
  const add = () => {
    const theme = resolve(choice);
    const colours = theme_colors(theme, accent);
    const id = new_item_id('title');
    const text = Array.from(typed.trim() || videoTitle.trim() || UNTITLED_VIDEO).slice(0, MAX_TITLE_CHARS).join('');
    const at = playheadMs();
    const item = new_title(id, text, at, playhead_bounds(document.editState, durationMs), { theme, layout, accent, subtitle: subtitle.trim(), textColor: colours.text, backdrop: colours.titleBackdrops[0] ?? colours.background[0] ?? '#111827' });
    update((current) => with_placed_item({ ...current, titleThemes: current.titleThemes ?? choose_theme_for(undefined, 'title', choice) }, 'text', item));
    setTyped('');
    select({ kind: 'text', id });
    show_new_item(item, at, seek);
  };
  const description =
    template !== undefined ? 'Change the selected title’s theme.' : selected !== null ? 'Pick a theme to style the selected text as a title.' : 'Add a styled title card or lower third. Pick a theme or let Auto choose.';
  const previewSubtitle = template?.subtitle ?? subtitle.trim();
  return (
    <PanelSection title="Title templates">
      <p className="-mt-1 text-xs text-fg-subtle">{description}</p>
      <Segmented
        label="Title layout"
        options={LAYOUTS}
        value={currentLayout}
        onChange={(next) => (template !== undefined ? setText({ template: { ...template, layout: next } }) : setLayout(next))}
      />
      {selected === null && (
        <Field label="Title">
          <Input value={typed} maxLength={MAX_TITLE_CHARS} placeholder={videoTitle.trim() || UNTITLED_VIDEO} onChange={(event) => setTyped(event.target.value)} />
        </Field>
      )}
      <Field label="Second line (optional)">
        <Input
          value={template !== undefined && subtitle === '' ? (template.subtitle ?? '') : subtitle}
          maxLength={MAX_SUBTITLE_CHARS}
          placeholder="A short line under the title"
          onChange={(event) => setSubtitle(event.target.value)}
          onBlur={() => {
            if (template === undefined) return;
            const line = subtitle.trim().slice(0, MAX_SUBTITLE_CHARS);
            const { subtitle: _old, ...rest } = template;
            setText({ template: line === '' ? rest : { ...rest, subtitle: line } });
            setSubtitle('');
          }}
        />
      </Field>
      <Button size="sm" onClick={readFrame} disabled={reading}>
        <RefreshCw />
        Preview with the playhead frame
      </Button>
      {reading || frame === null ? (
        <p className="text-xs text-fg-subtle"> Reading a frame…</p>
      ) : (
        <div className="grid grid-cols-2 gap-1.5" data-theme-grid>
          <TitleTile theme={resolve('auto')} label={`Auto (${title_theme(resolve('auto')).name})`} title={shownTitle} subtitle={previewSubtitle} accent={accent} layout={currentLayout} frame={frame} selected={choice === 'auto'} onChoose={() => choose('auto')} />
          {TITLE_THEMES.map((theme) => (
            <TitleTile key={theme.id} theme={theme.id} label={theme.name} title={shownTitle} subtitle={previewSubtitle} accent={accent} layout={currentLayout} frame={frame} selected={choice === theme.id} onChoose={() => choose(theme.id)} />
          ))}
        </div>
      )}
      {template !== undefined ? (
        <Button size="sm" onClick={() => {
          const { template: _template, ...plain } = selected!;
          update((current) => ({ ...current, textOverlays: current.textOverlays.map((text) => (text.id === plain.id ? plain : text)) }));
        }}>
          Make plain text
        </Button>
      ) : (
        selected === null && (
          <Button variant="primary" size="sm" onClick={add} data-add-title>
            {` Add ${layout === 'card' ? 'title card' : 'lower third'} at ${clock_text(playheadMs(), true)}`}
          </Button>
        )
      )}
    </PanelSection>
  );
}
