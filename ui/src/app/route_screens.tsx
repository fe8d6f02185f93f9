import type { ReactNode } from 'react';
import type { ProjectEntry } from '../common/project/project_entry';
import { LibraryScreen, type MediaTabView, type ScreenshotsTabView } from '../library/library_screen';
import { AdminScreen } from '../cloud/admin/admin_screen';
import { BugReportScreen } from '../cloud/bug_report/bug_report_screen';
import { ClientsDashboard } from '../cloud/clients/clients_dashboard';
import { WorkspacePage } from '../cloud/clients/workspace/workspace_page';
import { ClientVideoScreen } from './screens/client_video_screen';
import { DocsScreen } from '../cloud/docs/docs_screen';
import { LinksScreen } from '../cloud/links/links_screen';
import { EditorScreen } from './screens/editor_screen';
import { MediaTab } from '../cloud/media/media_tab';
import { ReviewsScreen } from '../cloud/reviews/reviews_screen';
import { ScreenshotsView } from '../screenshots/screenshots_screen/screenshots_view';
import { TranscriptStatusBlock, type TranscriptWords } from '../transcription/transcript_status_block';
import { TranscriptsScreen } from '../transcription/transcripts_screen';
import { AnalyticsScreen } from './frame/analytics_screen';
import type { Route, RouteName } from '../desktop/router/route';
import { SettingsScreen } from './settings/settings_screen';
import { GUIDE_PICTURE_TOOLS } from './screens/guide_picture_tools';
import { SopReviewScreen } from './screens/sop_review_screen';
import { CloudGuideScreen } from '../sop/cloud/cloud_guide_screen';

// The Screenshots tab of the library: the screenshots feature's own view.
const screenshotsView: ScreenshotsTabView = (props) => <ScreenshotsView {...props} />;
const mediaView: MediaTabView = (props) => <MediaTab {...props} />;

// The editor's transcript pane: transcription's status block for the open project, with the editor's words under it.
const transcriptPane = (project: ProjectEntry, durationMs: number, words: TranscriptWords) => (
  <TranscriptStatusBlock key={project.id} project={project} durationMs={durationMs} words={words} />
);

/** How one route is shown: inside the workspace frame or alone, and when a new screen is built. */
interface ScreenRow<R extends Route> {
  readonly inFrame: boolean;
  /** The same key keeps the drawn screen and its state; a new key builds a new one. */
  readonly key: (route: R) => string;
  readonly draw: (route: R) => ReactNode;
}

type ScreenTable = { readonly [Name in RouteName]?: ScreenRow<Extract<Route, { readonly name: Name }>> };

/**
 * Which screen each route shows, one row per screen. A route without a row is the library. A
 * subsystem that builds its screen replaces its row's `draw`.
 */
const SCREENS: ScreenTable = {
  editor: {
    inFrame: false,
    key: (route) => `editor:${route.id}:${route.version ?? 'main'}`,
    draw: (route) => <EditorScreen projectId={route.id} versionId={route.version ?? 'main'} view={route.view ?? null} transcriptPane={transcriptPane} />,
  },
  sop: {
    inFrame: false,
    key: (route) => `sop:${route.id}`,
    draw: (route) => <SopReviewScreen draftId={route.id} />,
  },
  agencyVideo: {
    inFrame: false,
    key: (route) => `agencyVideo:${route.id}`,
    draw: (route) => <ClientVideoScreen videoId={route.id} />,
  },
  guide: {
    inFrame: false,
    key: (route) => `guide:${route.id}`,
    draw: (route) => <CloudGuideScreen guideId={route.id} pictures={GUIDE_PICTURE_TOOLS} />,
  },
  settings: { inFrame: false, key: () => 'settings', draw: (route) => <SettingsScreen section={route.section} /> },
  transcripts: { inFrame: true, key: () => 'transcripts', draw: () => <TranscriptsScreen /> },
  screenshots: { inFrame: true, key: () => 'library:screenshots', draw: () => <LibraryScreen initialType="screenshots" screenshotsView={screenshotsView} mediaView={mediaView} /> },
  sops: { inFrame: true, key: () => 'library:sops', draw: () => <LibraryScreen initialType="sops" screenshotsView={screenshotsView} mediaView={mediaView} /> },
  media: { inFrame: true, key: () => 'library:media', draw: () => <LibraryScreen initialType="media" screenshotsView={screenshotsView} mediaView={mediaView} /> },
  clients: { inFrame: true, key: () => 'clients', draw: () => <ClientsDashboard /> },
  recordingLinks: { inFrame: true, key: () => 'recordingLinks', draw: (route) => <LinksScreen query={route.query ?? ''} /> },
  bugReport: { inFrame: true, key: (route) => `bugReport:${route.id}`, draw: (route) => <BugReportScreen reportId={route.id} query={route.query ?? ''} /> },
  clientWorkspace: { inFrame: true, key: (route) => `clientWorkspace:${route.id}`, draw: (route) => <WorkspacePage workspaceId={route.id} /> },
  analytics: { inFrame: true, key: () => 'analytics', draw: () => <AnalyticsScreen /> },
  reviews: { inFrame: true, key: () => 'reviews', draw: () => <ReviewsScreen /> },
  docs: { inFrame: true, key: () => 'docs', draw: (route) => <DocsScreen page={route.page} category={route.category} /> },
  admin: { inFrame: true, key: () => 'admin', draw: () => <AdminScreen /> },
};

const LIBRARY: ScreenRow<Route> = { inFrame: true, key: () => 'library', draw: () => <LibraryScreen screenshotsView={screenshotsView} mediaView={mediaView} /> };

export interface RouteScreen {
  readonly inFrame: boolean;
  readonly key: string;
  readonly element: ReactNode;
}

export function route_screen(route: Route): RouteScreen {
  const row = (SCREENS[route.name] as ScreenRow<Route> | undefined) ?? LIBRARY;
  return { inFrame: row.inFrame, key: row.key(route), element: row.draw(route) };
}
