import { useCallback, useEffect, useState } from 'react';
import type { SopCloudLinkReply } from '../../common/guide/upload_guide_to_cloud';
import { type GuideCloudStatus, read_guide_status } from '../cloud/guide_cloud_model';
import { type DraftCloudCommands, read_cloud_link, read_site_status, type SiteStatus } from './draft_cloud';

export interface DraftCloud {
  readonly link: SopCloudLinkReply | null;
  readonly site: SiteStatus;
  /** The cloud copy's publishing and sharing, once read. */
  readonly status: GuideCloudStatus | null;
  /** The link a save answered with: the status and the site are read again. */
  readonly linked: (link: SopCloudLinkReply) => void;
  readonly refresh: () => void;
}

/** The draft's cloud copy: its link (errors ignored), whether the site shows guides, and its publish status. */
export function useDraftCloud(commands: DraftCloudCommands): DraftCloud {
  const [link, setLink] = useState<SopCloudLinkReply | null>(null);
  const [site, setSite] = useState<SiteStatus>('unknown');
  const [status, setStatus] = useState<GuideCloudStatus | null>(null);
  const [reads, setReads] = useState(0);

  useEffect(() => {
    let live = true;
    commands.link().then(
      (reply) => live && setLink(read_cloud_link(reply)),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [commands]);

  const sopId = link?.sopId ?? null;
  useEffect(() => {
    if (sopId === null) return;
    let live = true;
    commands.siteStatus().then(
      (reply) => live && setSite(read_site_status(reply)),
      () => live && setSite('unknown'),
    );
    commands.call('get', { sopId }).then(
      (reply) => live && setStatus(read_guide_status(reply, sopId)),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [commands, sopId, reads]);

  const refresh = useCallback(() => setReads((n) => n + 1), []);
  const linked = useCallback((next: SopCloudLinkReply) => {
    setLink(next);
    setReads((n) => n + 1);
  }, []);
  return { link, site, status, linked, refresh };
}
