import { useEffect, useReducer, useRef, useState } from 'react';
import { tenant_scope_key } from '../../common/cloud/account';
import { useCloud } from '../../common/cloud/cloud_context';
import { error_text } from '../../common/error_text';
import { type ProjectEntry, read_project_entry } from '../../common/project/project_entry';
import { toast } from '../../common/ui/toast';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { type CloudVideoChange, read_cloud_video_status } from './cloud_video_status';
import { SWITCH_FAILED } from './confirm_tenant';
import { OPEN_FAILED } from './share_dialog_model';
import { state_card } from './settings_state_card';
import { prepareThumbnailFile } from './thumbnail_file';
import {
  change_group,
  change_message,
  commit_description,
  commit_title,
  COPY_LINK_FAILED,
  cta_change,
  DESCRIPTION_FAILED,
  initial_video_settings,
  RENAME_FAILED,
  SAVE_FAILED,
  SIGN_IN_FAILED,
  THUMBNAIL_FAILED,
  THUMBNAIL_UPDATED,
  TRASH_FAILED,
  UNREACHABLE,
  video_settings_reducer,
  type VideoSettingsState,
} from './video_settings_model';

const LINK_COPIED = 'Link copied';
const THUMBNAIL_EVERYWHERE = 'Thumbnail updated here and on Vantorix';
const MAIN_VERSION = 'main';

export interface VideoSettingsHost {
  readonly project: ProjectEntry;
  /** The version the editor shows; null or "main" for the recording's own edit. */
  readonly versionId: string | null;
  /** Every project the core answers goes here, so the editor shows it as it now stands. */
  readonly onProjectChange: (project: ProjectEntry) => void;
}

/**
 * The settings panel of the open recording: its local title, description, thumbnail and Trash
 * through the library's commands, and the web copy's sharing settings, read again whenever the
 * account's place changes and replaced by every answer of a change.
 */
export function useVideoSettings({ project, versionId, onProjectChange }: VideoSettingsHost) {
  const { desktop_api } = useWindowServices();
  const cloud = useCloud();
  const navigate = useNavigate();
  const [state, dispatch] = useReducer(video_settings_reducer, project, initial_video_settings);
  const [attempt, setAttempt] = useState(0);
  const latest = useRef<{ project: ProjectEntry; state: VideoSettingsState }>({ project, state });
  useEffect(() => {
    latest.current = { project, state };
  });

  const id = project.id;
  const videoId = project.cloud?.videoId ?? null;
  const scope = tenant_scope_key(cloud.account);
  useEffect(() => {
    if (videoId === null) return dispatch({ type: 'status', status: { status: 'none' } });
    if (cloud.status === 'signedOut') return dispatch({ type: 'status', status: { status: 'signedOut' } });
    // While the account is checked the panel keeps what it shows.
    if (cloud.status === 'checking') return;
    let current = true;
    dispatch({ type: 'status', status: { status: 'loading' } });
    desktop_api.cloudVideoSettings(id).then(
      (reply) => current && dispatch({ type: 'status', status: read_cloud_video_status(reply) ?? { status: 'error', message: UNREACHABLE } }),
      (error: unknown) => current && dispatch({ type: 'status', status: { status: 'error', message: error_text(error, UNREACHABLE) } }),
    );
    return () => {
      current = false;
    };
  }, [desktop_api, id, videoId, cloud.status, scope, attempt]);

  useEffect(() => dispatch({ type: 'title', title: project.title }), [project.title]);

  const take = (reply: unknown) => {
    const entry = read_project_entry(reply);
    if (entry !== null) {
      latest.current = { ...latest.current, project: entry };
      onProjectChange(entry);
    }
  };

  const change = async (next: CloudVideoChange): Promise<boolean> => {
    dispatch({ type: 'busy', busy: change_group(next) });
    try {
      const status = read_cloud_video_status(await desktop_api.updateCloudVideo(id, next));
      if (status === null) throw new Error(SAVE_FAILED);
      dispatch({ type: 'status', status });
      const message = change_message(next);
      if (message !== null) toast.success(message);
      return true;
    } catch (error) {
      toast.error(error_text(error, SAVE_FAILED));
      return false;
    } finally {
      dispatch({ type: 'busy', busy: null });
    }
  };

  /** The web copy's settings while they are ready. */
  const readySettings = () => {
    const status = latest.current.state.status;
    return status.status === 'ready' ? status.settings : null;
  };

  /** Saves a typed title or description on the recording, then on its ready web copy when that differs. */
  const commitDetail = async (field: 'title' | 'description') => {
    const { project: current, state: typed } = latest.current;
    const show = (text: string) => dispatch(field === 'title' ? { type: 'title', title: text } : { type: 'description', description: text });
    const before = field === 'title' ? current.title : (current.description ?? '');
    const commit = field === 'title' ? commit_title(typed.title, before) : commit_description(typed.description, before);
    if (commit.kind !== 'save') return show(before);
    show(commit.text);
    try {
      take(await (field === 'title' ? desktop_api.renameProject(id, commit.text) : desktop_api.setProjectDescription(id, commit.text)));
    } catch (error) {
      show(before);
      toast.error(error_text(error, field === 'title' ? RENAME_FAILED : DESCRIPTION_FAILED));
      return;
    }
    const settings = readySettings();
    if (settings === null || settings[field] === commit.text) return;
    await change(field === 'title' ? { kind: 'details', title: commit.text } : { kind: 'details', description: commit.text });
  };

  /** Stores a picture as the thumbnail of the open edit, and on the web copy for the main one; answers what to tell. */
  const storeThumbnail = async (picture: Blob): Promise<string> => {
    const file = await prepareThumbnailFile(picture);
    const main = versionId === null || versionId === MAIN_VERSION;
    take(await desktop_api.writeProjectFile(id, file.name, file.blob, main ? null : versionId));
    if (readySettings() === null || !main) return THUMBNAIL_UPDATED;
    await desktop_api.uploadCloudThumbnail(id);
    return THUMBNAIL_EVERYWHERE;
  };

  const applyThumbnail = async (make: () => Promise<Blob>) => {
    dispatch({ type: 'busy', busy: 'thumbnail' });
    try {
      toast.success(await storeThumbnail(await make()));
    } catch (error) {
      toast.error(error_text(error, THUMBNAIL_FAILED));
    } finally {
      dispatch({ type: 'busy', busy: null });
    }
  };

  const moveToTrash = async () => {
    dispatch({ type: 'busy', busy: 'delete' });
    try {
      await desktop_api.deleteProject(id);
      navigate({ name: 'library' });
    } catch (error) {
      toast.error(error_text(error, TRASH_FAILED));
    } finally {
      dispatch({ type: 'busy', busy: null });
    }
  };

  const saveCta = () => {
    const made = cta_change(latest.current.state.ctaLabel, latest.current.state.ctaUrl);
    if ('error' in made) return void toast.error(made.error);
    void change(made.change);
  };

  const setPassword = async (password: string | null) => {
    if (await change({ kind: 'password', password })) dispatch({ type: 'password', password: '' });
  };

  const switchTenant = (orgId: string | null, target: string) =>
    desktop_api.setActiveTenant(orgId).then(
      () => void toast.success(`Switched to ${target}`),
      (error: unknown) => void toast.error(error_text(error, SWITCH_FAILED)),
    );

  return {
    state,
    card: state_card(state.status, cloud.account, cloud.settings?.webUrl ?? null),
    webUrl: cloud.settings?.webUrl ?? null,
    hasCopy: project.cloud !== null,
    setTitle: (title: string) => dispatch({ type: 'title', title }),
    setDescription: (description: string) => dispatch({ type: 'description', description }),
    setPasswordText: (password: string) => dispatch({ type: 'password', password }),
    setCta: (label: string, url: string) => dispatch({ type: 'cta', label, url }),
    commitTitle: () => void commitDetail('title'),
    commitDescription: () => void commitDetail('description'),
    change: (next: CloudVideoChange) => void change(next),
    setPassword: (password: string | null) => void setPassword(password),
    saveCta,
    storeThumbnail,
    applyThumbnail: (make: () => Promise<Blob>) => void applyThumbnail(make),
    moveToTrash: () => void moveToTrash(),
    copyLink: (url: string) =>
      void desktop_api.copyText(url).then(
        () => void toast.success(LINK_COPIED),
        () => void toast.error(COPY_LINK_FAILED),
      ),
    openAddress: (url: string) => void desktop_api.openUrl(url).catch((error: unknown) => void toast.error(error_text(error, OPEN_FAILED))),
    signIn: () => void desktop_api.signIn().catch((error: unknown) => void toast.error(error_text(error, SIGN_IN_FAILED))),
    switchTenant: (orgId: string | null, target: string) => void switchTenant(orgId, target),
    retry: () => setAttempt((count) => count + 1),
  };
}

export type VideoSettingsModel = ReturnType<typeof useVideoSettings>;
