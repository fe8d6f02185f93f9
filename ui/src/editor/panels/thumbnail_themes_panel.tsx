import { ImageDown, RefreshCw } from 'lucide-react';
import { useState } from 'react';
import { error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { Field, Input } from '../../common/ui/field';
import { Switch } from '../../common/ui/switch';
import { toast } from '../../common/ui/toast';
import { draw_thumbnail, THUMBNAIL_HEIGHT, THUMBNAIL_WIDTH } from '../../render/titles/title_draw';
import { UNTITLED_VIDEO } from '../actions/new_items';
import { auto_title_theme } from '../../edit_model/look/auto_title_theme';
import { choose_theme_for, set_themes_linked } from '../../edit_model/look/title_theme_choice';
import { MAX_SUBTITLE_CHARS, title_theme, TITLE_THEMES } from '../../edit_model/look/title_themes';
import type { TitleThemeChoice, TitleThemeId } from '../../edit_model/state/edit_state_types';
import { PanelSection } from './panel_frame';
import { ThemeTile } from './theme_tile';
import type { PanelProps } from './panel_props';
import { read_playhead_frame, type PlayheadFrame } from './playhead_frame';
import { usePlayheadFrame } from './use_playhead_frame';
import { themed_thumbnail } from './thumbnail_picture';

const DEFAULT_ACCENT = '#2563eb';
export const THUMBNAIL_NOT_MADE = 'Could not create the thumbnail';

export interface ThumbnailThemesProps extends PanelProps {
  readonly videoTitle: string;
  readonly accent: string;
  /** The preview's video element, for the playhead frame. */
  readonly video: () => HTMLVideoElement | null;
  /** Stores the 1280 × 720 JPEG as the recording's thumbnail; answers the message to show. */
  readonly apply: (picture: Blob) => Promise<string>;
}

function ThumbnailTile({ theme, label, title, subtitle, accent, frame, selected, onChoose }: {
  theme: TitleThemeId; label: string; title: string; subtitle: string; accent: string; frame: PlayheadFrame; selected: boolean; onChoose: () => void;
}) {
  return (
    <ThemeTile
      kind="thumbnail"
      theme={theme}
      label={label}
      selected={selected}
      onChoose={onChoose}
      drawKey={[theme, title, subtitle, accent, frame.readAt].join('\n')}
      draw={(context, width, height) => {
        context.save();
        context.scale(width / THUMBNAIL_WIDTH, height / THUMBNAIL_HEIGHT);
        draw_thumbnail(context, theme, { accent, title, subtitle: subtitle === '' ? undefined : subtitle, frame: frame.picture });
        context.restore();
      }}
    />
  );
}

/** "Thumbnail themes": the video's 1280 × 720 thumbnail drawn over the playhead frame in a theme. */
export function ThumbnailThemesPanel({ document, update, videoTitle, accent: brandAccent, video, apply }: ThumbnailThemesProps) {
  const themes = document.editState.titleThemes;
  const { frame, reading, readFrame } = usePlayheadFrame(video);
  const [subtitle, setSubtitle] = useState('');
  const [busy, setBusy] = useState(false);
  const accent = brandAccent || DEFAULT_ACCENT;
  const title = videoTitle.trim() || UNTITLED_VIDEO;
  const choice: TitleThemeChoice = themes?.thumbnail ?? 'auto';
  const resolve = (theme: TitleThemeChoice, still: PlayheadFrame | null): TitleThemeId => (theme === 'auto' ? auto_title_theme(title, still?.statistics) : theme);


  const applyTheme = async () => {
    setBusy(true);
    try {
      const still = read_playhead_frame(video());
      const line = subtitle.trim();
      toast.success(await apply(await themed_thumbnail(resolve(choice, still), { accent, title, subtitle: line === '' ? undefined : line, frame: still.picture })));
    } catch (error) {
      toast.error(error_text(error, THUMBNAIL_NOT_MADE));
    } finally {
      setBusy(false);
    }
  };

  const choose = (theme: TitleThemeChoice) => update((state) => ({ ...state, titleThemes: choose_theme_for(state.titleThemes, 'thumbnail', theme) }));
  const chosenName = choice === 'auto' ? `Auto (${title_theme(resolve('auto', frame)).name})` : title_theme(choice).name;
  return (
    <PanelSection title="Thumbnail themes">
      <Field label="Second line (optional)">
        <Input value={subtitle} maxLength={MAX_SUBTITLE_CHARS} placeholder="Watch the recording" onChange={(event) => setSubtitle(event.target.value)} />
      </Field>
      <Button size="sm" onClick={readFrame} disabled={reading}>
        <RefreshCw />
        Use playhead frame
      </Button>
      {reading || frame === null ? (
        <p className="text-xs text-fg-subtle"> Reading a frame…</p>
      ) : (
        <div className="grid grid-cols-2 gap-1.5" data-thumbnail-grid>
          <ThumbnailTile theme={resolve('auto', frame)} label={`Auto (${title_theme(resolve('auto', frame)).name})`} title={title} subtitle={subtitle.trim()} accent={accent} frame={frame} selected={choice === 'auto'} onChoose={() => choose('auto')} />
          {TITLE_THEMES.map((theme) => (
            <ThumbnailTile key={theme.id} theme={theme.id} label={theme.name} title={title} subtitle={subtitle.trim()} accent={accent} frame={frame} selected={choice === theme.id} onChoose={() => choose(theme.id)} />
          ))}
        </div>
      )}
      <Switch
        label="Same theme for thumbnail and video"
        checked={themes?.linked ?? true}
        onChange={(linked) => update((state) => ({ ...state, titleThemes: set_themes_linked(state.titleThemes, linked, 'thumbnail') }))}
      />
      <Button variant="primary" size="sm" onClick={() => void applyTheme()} disabled={busy} data-apply-thumbnail>
        <ImageDown />
        {` Use ${chosenName} thumbnail`}
      </Button>
    </PanelSection>
  );
}
