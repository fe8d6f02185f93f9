import { useEffect, useRef, useState } from 'react';
import type { BackendClient } from '../../common/cloud/backend_client';
import type { HostAdapter } from '../../common/cloud/host_adapter';
import { R2, upload_to_storage_area } from '../../common/cloud/upload_to_storage_area';
import type { ReportPage } from './report_page_model';
import { click_ring, RING_FILL, RING_STROKE, SHOT_FILE_NAME, SHOT_QUALITY, shot_key, steps_needing_shots } from './step_shots';

/** The still with the ring drawn on the click, encoded again as JPEG. */
async function with_ring(still: Blob, click: { readonly x: number; readonly y: number }): Promise<Blob> {
  const picture = await createImageBitmap(still);
  const canvas = document.createElement('canvas');
  canvas.width = picture.width;
  canvas.height = picture.height;
  const context = canvas.getContext('2d');
  if (context === null) throw new Error('No canvas to draw the click on');
  context.drawImage(picture, 0, 0);
  picture.close();
  const ring = click_ring(canvas.width, canvas.height, click);
  context.beginPath();
  context.arc(ring.x, ring.y, ring.radius, 0, 2 * Math.PI);
  context.fillStyle = RING_FILL;
  context.fill();
  context.lineWidth = ring.lineWidth;
  context.strokeStyle = RING_STROKE;
  context.stroke();
  return new Promise((resolve, reject) => canvas.toBlob((blob) => (blob === null ? reject(new Error('The still could not be encoded')) : resolve(blob)), 'image/jpeg', SHOT_QUALITY));
}

/**
 * Takes the screenshot of every step that has a screenshot time and none stored, while the user may
 * edit and nothing is unsaved: the recording's frame at that time, a ring on the click, uploaded and
 * attached to the step. Gives how many still wait. A grab or upload that failed is not tried again
 * for the same time while the page is open.
 */
export function useStepShots(page: ReportPage, hasUnsavedChanges: boolean, client: BackendClient, host: HostAdapter): number {
  const tried = useRef(new Set<string>());
  const [waiting, setWaiting] = useState(0);
  const videoUrl = page.video?.url ?? null;
  const durationMs = page.video?.durationMs ?? 0;
  const open = host.openStillGrabber;
  useEffect(() => {
    const pending = steps_needing_shots(page.steps, tried.current);
    if (!page.canEdit || hasUnsavedChanges || open === undefined || videoUrl === null || pending.length === 0) return;
    let stopped = false;
    let left = pending.length;
    setWaiting(left);
    void (async () => {
      const grabber = await open(videoUrl, durationMs).catch(() => null);
      try {
        for (const { index, step, atMs } of pending) {
          if (stopped) return;
          tried.current.add(shot_key(index, atMs));
          try {
            if (grabber === null) continue;
            const still = await grabber.grab(atMs);
            const picture = step.click === null ? still.blob : await with_ring(still.blob, step.click);
            const storageId = await upload_to_storage_area(client, R2, new File([picture], SHOT_FILE_NAME, { type: 'image/jpeg' }));
            // Attached even when the page moved on meanwhile: the step is marked as tried.
            await client.action('bugReports:attachScreenshot', { reportId: page.reportId, stepIndex: index, storageId, width: still.width, height: still.height, atMs });
          } catch {
            // Marked as tried above: the step keeps no screenshot rather than failing the page again and again.
          } finally {
            left -= 1;
            if (!stopped) setWaiting(left);
          }
        }
      } finally {
        grabber?.dispose();
      }
    })();
    return () => {
      stopped = true;
      setWaiting(0);
    };
  }, [page, hasUnsavedChanges, client, open, videoUrl, durationMs]);
  return waiting;
}
