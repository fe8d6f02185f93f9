import { useCallback, useEffect, useRef, useState } from 'react';
import { error_text } from '../../common/error_text';
import { useListen } from '../../common/use_listen';
import { openable_link } from '../../common/openable_link';
import { useWindowServices } from '../../desktop/window_context';
import { CONFIRMATION_MS, type Capture, share_action } from './stack_model';

export type RunningAction = 'copy' | 'save' | 'link' | null;
export type Confirmation = 'copied' | 'linked' | null;

interface ProjectFacts {
  readonly width: number;
  readonly height: number;
  readonly hasPublished: boolean;
  readonly shareUrl: string | null;
}

function readProject(reply: unknown): ProjectFacts | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const value = reply as Record<string, unknown>;
  const cloud = typeof value.cloud === 'object' && value.cloud !== null ? (value.cloud as Record<string, unknown>) : null;
  return {
    width: typeof value.width === 'number' ? value.width : 0,
    height: typeof value.height === 'number' ? value.height : 0,
    hasPublished: value.published !== undefined && value.published !== null,
    shareUrl: cloud !== null && typeof cloud.shareUrl === 'string' && cloud.shareUrl !== '' ? cloud.shareUrl : null,
  };
}

function readShareUrl(reply: unknown): string | null {
  if (typeof reply !== 'object' || reply === null) return null;
  const url = (reply as Record<string, unknown>).shareUrl;
  return typeof url === 'string' && url !== '' ? url : null;
}

/** One card's actions and what it keeps while it is shown. */
export function useCardActions(capture: Capture, patch: (change: Partial<Capture>) => void) {
  const { desktop_api, bridge, listeners } = useWindowServices();
  const [running, setRunning] = useState<RunningAction>(null);
  const [confirmation, setConfirmation] = useState<Confirmation>(null);
  const [error, setError] = useState<string | null>(null);
  const [savedCopy, setSavedCopy] = useState<string | null>(null);
  const [copiedLink, setCopiedLink] = useState<string | null>(null);
  const [shareLink, setShareLink] = useState<string | null>(capture.shareUrl ?? null);
  const [project, setProject] = useState<ProjectFacts | null>(null);
  const [version, setVersion] = useState(0);
  const confirmTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  useEffect(() => () => {
    if (confirmTimer.current !== null) clearTimeout(confirmTimer.current);
  }, []);

  useEffect(() => {
    if (capture.projectId === null) return;
    let live = true;
    desktop_api.getProject(capture.projectId).then(
      (reply) => {
        const facts = readProject(reply);
        if (!live || facts === null) return;
        setProject(facts);
        if (facts.shareUrl !== null) setShareLink(facts.shareUrl);
      },
      // Without the project the card still copies, saves and shares its file.
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [desktop_api, capture.projectId]);

  useListen(listeners.on_screenshot_edited, (payload) => {
    if (capture.kind !== 'screenshot' || typeof payload !== 'object' || payload === null) return;
    const saved = payload as Record<string, unknown>;
    if (saved.path !== capture.path) return;
    patch({
      width: typeof saved.width === 'number' ? saved.width : capture.width,
      height: typeof saved.height === 'number' ? saved.height : capture.height,
    });
    setVersion((v) => v + 1);
    setShareLink(null);
    setCopiedLink(null);
    setSavedCopy(null);
  });

  const confirm = useCallback((what: Confirmation) => {
    setConfirmation(what);
    if (confirmTimer.current !== null) clearTimeout(confirmTimer.current);
    confirmTimer.current = setTimeout(() => setConfirmation(null), CONFIRMATION_MS);
  }, []);

  const run = useCallback(async (name: Exclude<RunningAction, null>, work: () => Promise<void>) => {
    setRunning(name);
    setError(null);
    try {
      await work();
    } catch (failure) {
      setError(error_text(failure));
    } finally {
      setRunning(null);
    }
  }, []);

  const isScreenshot = capture.kind === 'screenshot';
  const copy = () =>
    run('copy', async () => {
      await (isScreenshot ? desktop_api.copyScreenshot(capture.path) : desktop_api.copyFile(capture.path));
      confirm('copied');
    });
  const save = () =>
    run('save', async () => {
      const saved = isScreenshot ? await desktop_api.saveScreenshot(capture.path) : await desktop_api.saveFileAs(capture.path, capture.title);
      if (typeof saved === 'string') setSavedCopy(saved);
    });
  const edit = () => {
    setError(null);
    const opened = isScreenshot ? desktop_api.openScreenshotEditor(capture.path) : capture.projectId !== null ? desktop_api.showMain(capture.projectId) : null;
    opened?.catch((failure: unknown) => setError(error_text(failure)));
  };
  const copyLink = async (link: string) => {
    await desktop_api.copyText(link);
    setCopiedLink(link);
    confirm('linked');
  };
  const share = () => {
    const action = share_action({ kind: capture.kind, shareLink, hasPublished: project?.hasPublished ?? null });
    if (action === null) return;
    if (action === 'export') {
      edit();
      return;
    }
    void run('link', async () => {
      if (action === 'copy' && shareLink !== null) return copyLink(shareLink);
      if (isScreenshot) {
        const url = readShareUrl(await desktop_api.uploadScreenshot(capture.path, capture.width || null, capture.height || null));
        // The core put the link on the clipboard already.
        if (url !== null) {
          setShareLink(url);
          setCopiedLink(url);
        }
        confirm('linked');
        return;
      }
      if (capture.projectId === null) return;
      const options = {
        id: capture.projectId,
        makePublic: true,
        ...(project !== null && project.width > 0 ? { width: project.width } : {}),
        ...(project !== null && project.height > 0 ? { height: project.height } : {}),
      };
      const updated = readProject(await desktop_api.uploadPublished(options));
      if (updated !== null) setProject(updated);
      if (updated?.shareUrl) {
        setShareLink(updated.shareUrl);
        await copyLink(updated.shareUrl);
      }
    });
  };
  const reveal = (path: string) => bridge.shell.reveal([path]).catch((failure: unknown) => setError(error_text(failure)));
  const openLink = () => {
    const link = openable_link(shareLink);
    // The browser's failure leaves nothing for the card to say.
    if (link !== null) bridge.shell.openUrl(link).catch(() => undefined);
  };
  const signIn = () => {
    setError(null);
    desktop_api.signIn().catch(() => undefined);
  };

  return {
    running,
    confirmation,
    error,
    setError,
    savedCopy,
    copiedLink,
    shareLink,
    hasPublished: project?.hasPublished ?? null,
    version,
    copy,
    save,
    edit,
    share,
    reveal,
    openLink,
    signIn,
  };
}
