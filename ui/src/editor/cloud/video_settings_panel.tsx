import { CloudOff, ExternalLink } from 'lucide-react';
import { useState } from 'react';
import type { ProjectEntry } from '../../common/project/project_entry';
import { Button } from '../../common/ui/button';
import { Spinner } from '../../common/ui/spinner';
import { Tabs } from '../../common/ui/tabs';
import type { CloudVideoSettings } from './cloud_video_status';
import { SettingsGroup } from './settings_group';
import type { StateCard } from './settings_state_card';
import { useVideoSettings, type VideoSettingsModel } from './use_video_settings';
import { type ThumbnailSources, VideoSettingsDetails } from './video_settings_details';
import { analytics_figures, comments_address, completed_views_text } from './video_settings_model';
import { VideoSettingsShare } from './video_settings_share';

type VideoSettingsView = 'details' | 'share' | 'activity';

const VIEWS = [
  { id: 'details', label: 'Details' },
  { id: 'share', label: 'Share' },
  { id: 'activity', label: 'Activity' },
] as const;

export interface VideoSettingsPanelProps {
  readonly project: ProjectEntry;
  /** The version the editor shows; null for the recording's own edit. */
  readonly versionId: string | null;
  readonly onProjectChange: (project: ProjectEntry) => void;
  readonly thumbnails: ThumbnailSources;
}

/** The recording's settings: its own details, and the sharing and analytics of its web copy. */
export function VideoSettingsPanel({ project, versionId, onProjectChange, thumbnails }: VideoSettingsPanelProps) {
  const model = useVideoSettings({ project, versionId, onProjectChange });
  const [view, setView] = useState<VideoSettingsView>('details');
  const { status } = model.state;
  return (
    <section className="flex flex-col" data-panel="Settings" data-settings-status={status.status}>
      <header className="flex flex-col gap-1 px-4 pt-4">
        <h2 className="text-base font-semibold text-fg">Settings</h2>
        <Tabs label="Video settings" tabs={VIEWS} value={view} onChange={setView} className="border-b border-line" />
      </header>
      <div role="tabpanel" aria-label={VIEWS.find((entry) => entry.id === view)?.label} className="flex flex-col gap-5 p-4" data-settings-view={view}>
        {view === 'details' ? (
          <VideoSettingsDetails model={model} project={project} thumbnails={thumbnails} />
        ) : model.card !== null ? (
          <StateCardView card={model.card} model={model} />
        ) : status.status === 'ready' && view === 'share' ? (
          <VideoSettingsShare model={model} settings={status.settings} />
        ) : status.status === 'ready' ? (
          <ActivityView settings={status.settings} webUrl={model.webUrl} onOpen={model.openAddress} />
        ) : null}
      </div>
    </section>
  );
}

function StateCardView({ card, model }: { readonly card: StateCard; readonly model: VideoSettingsModel }) {
  if (card.kind === 'loading') {
    return (
      <div className="flex min-h-40 items-center justify-center text-fg-subtle" data-settings-card="loading">
        <Spinner size="lg" label="Loading the sharing settings" />
      </div>
    );
  }
  const { action } = card;
  const act = () => {
    if (action === null) return;
    if (action.kind === 'signIn') return model.signIn();
    if (action.kind === 'switch') return model.switchTenant(action.orgId, action.target);
    model.retry();
  };
  return (
    <div className="flex flex-col items-center gap-3 rounded-lg border border-dashed border-line-strong px-4 py-8 text-center" data-settings-card={card.title}>
      <span className="flex size-10 items-center justify-center rounded-full bg-surface-sunken text-fg-subtle [&_svg]:size-5">
        <CloudOff />
      </span>
      <p className="text-sm font-semibold text-fg">{card.title}</p>
      <p className="text-xs text-fg-subtle">
        {card.text.map((piece, index) =>
          typeof piece === 'string' ? (
            <span key={index}>{piece}</span>
          ) : (
            <strong key={index} className="font-semibold text-fg">
              {piece.strong}
            </strong>
          ),
        )}
      </p>
      {action !== null && (
        <Button size="sm" variant="primary" onClick={act}>
          {action.label}
        </Button>
      )}
    </div>
  );
}

function ActivityView({ settings, webUrl, onOpen }: { readonly settings: CloudVideoSettings; readonly webUrl: string | null; readonly onOpen: (url: string) => void }) {
  const completed = settings.analytics?.completedViews ?? null;
  return (
    <SettingsGroup title="Viewer analytics" description="Engagement from this video's share page.">
      <dl className="grid grid-cols-2 gap-2" data-analytics>
        {analytics_figures(settings.analytics).map((figure) => (
          <div key={figure.label} className="flex flex-col gap-0.5 rounded-lg border border-line bg-surface-sunken/40 px-3 py-2.5">
            <dt className="text-xs text-fg-subtle">{figure.label}</dt>
            <dd className="text-lg font-semibold text-fg tabular-nums">{figure.value}</dd>
          </div>
        ))}
      </dl>
      {completed !== null && <p className="text-xs text-fg-subtle">{completed_views_text(completed)}</p>}
      {webUrl !== null && webUrl !== '' && (
        <Button size="sm" onClick={() => onOpen(comments_address(webUrl, settings.videoId))}>
          <ExternalLink />
          Comments and viewers on Vantorix
        </Button>
      )}
    </SettingsGroup>
  );
}
